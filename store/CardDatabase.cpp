#include "store/CardDatabase.h"

#include <climits>
#include <cstring>

#include <sqlite3.h>

#include "store/Utf16.h"

namespace dorvane {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Stored times are 32-bit seconds; this is the first value that does not fit.
constexpr std::int64_t kSecondsLimit = 2147483647;

// A bound text of this many bytes or more is let go with its statement.
constexpr sqlite3_uint64 kLongTextBytes = 1 << 20;

const char kCreateCards[] =
    "CREATE TABLE Cards(CardId               TEXT PRIMARY KEY,Front                TEXT,"
    "Back                 TEXT,CategoryId           INTEGER,Author               TEXT,"
    "Chapter              TEXT,IntroductionOrder    INTEGER,ForwardX             INTEGER,"
    "ReverseX             INTEGER,Notes                TEXT,FrontAudio           BLOB,"
    "BackAudio            BLOB,FrontImage           BLOB,BackImage            BLOB,"
    "Introduced           INTEGER,LastReview           INTEGER,NextReview           INTEGER,"
    "ReviewInterval       REAL,Difficulty           INTEGER,LastScore            INTEGER,"
    "ERC                  INTEGER,RIntroduced          INTEGER,RLastReview          INTEGER,"
    "RNextReview          INTEGER,RReviewInterval      REAL,RDifficulty          INTEGER,"
    "RLastScore           INTEGER,RERC                 INTEGER);";

const char kCreateCategories[] = "CREATE TABLE Categories(Id       INTEGER PRIMARY KEY,Name     NAME    UNIQUE);";

const char* const kIndexColumns[] = {
    "CategoryId,ForwardX,Introduced,NextReview",
    "CategoryId,ForwardX,Introduced,ERC,NextReview",
    "CategoryId,ForwardX,Introduced,IntroductionOrder",
    "CategoryId,ReverseX,RIntroduced,RNextReview",
    "CategoryId,ReverseX,RIntroduced,RERC,RNextReview",
    "CategoryId,ReverseX,RIntroduced,IntroductionOrder",
    "Front,Back",
    "CategoryId,IntroductionOrder",
};

const char kSelectList[] =
    "CardId, Front, Back, CategoryId, Author, Chapter, IntroductionOrder, ForwardX, ReverseX, Notes, "
    "Introduced, LastReview, LastScore, ReviewInterval, Difficulty, ERC, RIntroduced, RLastReview, "
    "RLastScore, RReviewInterval, RDifficulty, RERC";

const char kRowIdsByCategory[] = "SELECT ROWID from Cards WHERE CategoryId = ? ORDER BY %s;";
const char kSearchRowIds[] =
    "SELECT ROWID FROM Cards WHERE LOWER(Front) LIKE ? OR LOWER(Back) LIKE ? OR LOWER(Author) LIKE ? OR "
    "LOWER(Chapter) LIKE ? OR LOWER(Notes) LIKE ? ORDER BY %s;";

// The only texts that may follow ORDER BY in the card list's queries: the
// order comes from the caller and must never become SQL of its own.
bool IsAllowedOrder(const wxString& order) {
    return order == "IntroductionOrder" || order == "Front" || order == "Back";
}

// SQLite's LOWER and LIKE fold ASCII letters only; folding the search text
// the same way keeps a non-ASCII capital in it able to match itself.
wxString AsciiLower(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUint32 c = (*it).GetValue();
        out += (c >= 'A' && c <= 'Z') ? wxUniChar(c + ('a' - 'A')) : *it;
    }
    return out;
}

std::int64_t MillisecondsOf(const wxDateTime& time, bool& valid) {
    valid = time.IsValid();
    return valid ? static_cast<std::int64_t>(time.GetValue().GetValue()) : 0;
}

// Database seconds of a time: -1 before 1970 and from 2147483647 s on.
std::int64_t DatabaseSeconds(const wxDateTime& time) {
    bool valid;
    const std::int64_t ms = MillisecondsOf(time, valid);
    if (!valid || ms < 0) return -1;
    const std::int64_t seconds = ms / 1000;
    return seconds >= kSecondsLimit ? -1 : seconds;
}

// A next review past January 2038 is kept as the latest storable second: -1
// would make the card due for ever.
std::int64_t NextReviewSeconds(const ReviewState& state) {
    if (!state.LastReview.IsValid()) return -1;
    bool valid;
    const std::int64_t ms = MillisecondsOf(GetNextReview(state), valid);
    if (!valid || ms < 0) return -1;
    const std::int64_t seconds = ms / 1000;
    return seconds >= kSecondsLimit ? kSecondsLimit - 1 : seconds;
}

int BindCutoff(Statement& statement, int n, const wxDateTime& cutoff) {
    return statement.BindInt64(n, CutoffSeconds(cutoff));
}

// The low 32 bits of a stored time are signed seconds since 1970.
wxDateTime TimeFromStored(std::int64_t stored) {
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(stored) & 0xFFFFFFFFu);
    return wxDateTime(wxLongLong(static_cast<wxLongLong_t>(static_cast<std::int32_t>(low)) * 1000));
}

int CountRows(void* count, int, char**, char**) {
    ++*static_cast<int*>(count);
    return 0;
}

// Front to Notes and both schedules, in the order shared by insert and update.
int BindCardBody(Statement& s, int& n, const FlashCard& card) {
    if (s.BindText(n++, card.Front) || s.BindText(n++, card.Back) || s.BindInt(n++, card.CategoryId) ||
        s.BindText(n++, card.Author) || s.BindText(n++, card.Chapter) ||
        s.BindInt(n++, card.IntroductionOrder) || s.BindInt(n++, card.ForwardX ? 1 : 0) ||
        s.BindInt(n++, card.ReverseX ? 1 : 0) || s.BindText(n++, card.Notes))
        return -1;
    if (BindReviewState(s, n, card.Forward) || BindReviewState(s, n, card.Reverse)) return -1;
    return 0;
}

int SelectIntFrom(Statement& statement, std::int32_t& out, const wxString& label) {
    if (statement.Step(label) != 0 || statement.IsAtEnd()) return -1;
    out = statement.ColumnInt(0);
    return 0;
}

}  // namespace

// A cutoff past January 2038 still means "everything due before then", not
// "nothing" as -1 would.
std::int64_t CutoffSeconds(const wxDateTime& time) {
    bool valid;
    const std::int64_t ms = MillisecondsOf(time, valid);
    if (!valid || ms < 0) return -1;
    const std::int64_t seconds = ms / 1000;
    return seconds >= kSecondsLimit ? kSecondsLimit : seconds;
}

// ---------------------------------------------------------------- Statement

Statement::Statement(CardDatabase* database, sqlite3_stmt* handle) : mpDatabase(database), mpStmt(nullptr) {
    if (!database || !handle) return;
    Guard lock(database->mMutex);
    if (database->MarkStatementInUse(handle, true) == 0) {
        mpStmt = handle;
        mGeneration = database->mGeneration;
    }
}

Statement::~Statement() {
    if (!mpDatabase) return;
    Guard lock(mpDatabase->mMutex);
    if (!Usable()) return;
    sqlite3_reset(mpStmt);
    if (mLongTextBound) sqlite3_clear_bindings(mpStmt);
    mpDatabase->MarkStatementInUse(mpStmt, false);
}

std::unique_lock<std::recursive_mutex> Statement::Lock() const {
    if (!mpDatabase) return std::unique_lock<std::recursive_mutex>();
    return std::unique_lock<std::recursive_mutex>(mpDatabase->mMutex);
}

bool Statement::Usable() const {
    return mpStmt && mpDatabase && mGeneration == mpDatabase->mGeneration;
}

int Statement::Refused() {
    NoteStoreResult(mpDatabase, SQLITE_MISUSE);
    return -1;
}

bool Statement::HasHandle() {
    auto lock = Lock();
    return Usable();
}

int Statement::Step(const wxString& label) {
    auto lock = Lock();
    if (!Usable()) return Refused();
    const int rc = sqlite3_step(mpStmt);
    NoteStoreResult(mpDatabase, rc);
    switch (rc) {
        case SQLITE_ROW:
            mAtEnd = false;
            return 0;
        case SQLITE_DONE:
            mAtEnd = true;
            return 0;
        case SQLITE_ERROR: {
            // Fetched for a debugger's eyes only; the store reports nothing.
            const wxString error = mpDatabase->GetLastErrorText();
            (void)error;
            (void)label;
            return -1;
        }
        default:
            return -1;
    }
}

namespace {

int BindResult(CardDatabase* database, int rc) {
    if (rc == SQLITE_OK) return 0;
    NoteStoreResult(database, rc);
    return -1;
}

}  // namespace

int Statement::BindText(int n, const wxString& text) {
    auto lock = Lock();
    if (!Usable()) return Refused();
    // The text is converted once, into memory that SQLite takes over: no
    // second copy of a long side is made.
    const std::size_t units = Utf16Length(text);
    if (units == 0) return BindResult(mpDatabase, sqlite3_bind_text16(mpStmt, n, u"", 0, SQLITE_STATIC));
    const auto bytes = static_cast<sqlite3_uint64>(units) * sizeof(char16_t);
    auto* utf16 = static_cast<char16_t*>(sqlite3_malloc64(bytes));
    if (!utf16) return BindResult(mpDatabase, SQLITE_NOMEM);
    ToUtf16Into(text, utf16);
    if (bytes >= kLongTextBytes) mLongTextBound = true;
    // SQLite frees the text, also when it refuses it.
    return BindResult(mpDatabase, sqlite3_bind_text64(mpStmt, n, reinterpret_cast<const char*>(utf16), bytes,
                                                      sqlite3_free, SQLITE_UTF16));
}

int Statement::BindInt(int n, std::int32_t value) {
    auto lock = Lock();
    if (!Usable()) return Refused();
    return BindResult(mpDatabase, sqlite3_bind_int(mpStmt, n, value));
}

int Statement::BindInt64(int n, std::int64_t value) {
    auto lock = Lock();
    if (!Usable()) return Refused();
    return BindResult(mpDatabase, sqlite3_bind_int64(mpStmt, n, value));
}

int Statement::BindDouble(int n, double value) {
    auto lock = Lock();
    if (!Usable()) return Refused();
    return BindResult(mpDatabase, sqlite3_bind_double(mpStmt, n, value));
}

int Statement::BindCardId(int n, const CardId& id) { return BindText(n, FormatCardId(id)); }

int Statement::BindTime(int n, const wxDateTime& time) { return BindInt64(n, DatabaseSeconds(time)); }

wxString Statement::ColumnText(int n) {
    wxString text;
    ColumnTextTo(n, text);
    return text;
}

void Statement::ColumnTextTo(int n, wxString& text) {
    auto lock = Lock();
    if (!Usable()) {
        text.clear();
        return;
    }
    RawTextTo(n, text);
}

void Statement::RawTextTo(int n, wxString& text) {
    // The text first, then its length: the order SQLite asks for.
    const void* data = sqlite3_column_text16(mpStmt, n);
    const int bytes = sqlite3_column_bytes16(mpStmt, n);
    if (!data || bytes <= 0) {
        text.clear();
        return;
    }
    AssignFromUtf16(text, static_cast<const char16_t*>(data), static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

int Statement::RawCardId(int n, CardId& id) {
    const void* data = sqlite3_column_text16(mpStmt, n);
    const int bytes = sqlite3_column_bytes16(mpStmt, n);
    const auto* units = static_cast<const char16_t*>(data);
    const std::size_t length = data && bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(char16_t) : 0;
    // An id is ASCII and at most 38 characters with its braces; anything
    // else is refused as the parser would refuse it.
    wxChar text[38];
    if (length > sizeof text / sizeof text[0]) return -1;
    for (std::size_t i = 0; i < length; ++i) {
        if (units[i] > 0x7F) return -1;
        text[i] = static_cast<wxChar>(units[i]);
    }
    return ParseCardId(id, text, length) == kCardIdOk ? 0 : -1;
}

std::int32_t Statement::ColumnInt(int n) {
    auto lock = Lock();
    return Usable() ? sqlite3_column_int(mpStmt, n) : 0;
}

std::int64_t Statement::ColumnInt64(int n) {
    auto lock = Lock();
    return Usable() ? sqlite3_column_int64(mpStmt, n) : 0;
}

double Statement::ColumnDouble(int n) {
    auto lock = Lock();
    return Usable() ? sqlite3_column_double(mpStmt, n) : 0.0;
}

int Statement::ColumnCardId(int n, CardId& id) {
    auto lock = Lock();
    if (!Usable()) return -1;
    return RawCardId(n, id);
}

int Statement::ColumnTime(int n, wxDateTime& time) {
    time = TimeFromStored(ColumnInt64(n));
    return 0;
}

// ----------------------------------------------------- row binding and reading

int BindReviewState(Statement& s, int& n, const ReviewState& state) {
    auto lock = s.Lock();
    if (s.BindInt(n++, state.Introduced ? 1 : 0)) return -1;
    if (s.BindTime(n++, state.LastReview)) return -1;
    if (s.BindInt(n++, state.LastScore)) return -1;
    if (s.BindDouble(n++, static_cast<double>(state.ReviewInterval))) return -1;
    if (s.BindInt(n++, state.Difficulty)) return -1;
    if (s.BindInt64(n++, NextReviewSeconds(state))) return -1;
    if (s.BindInt(n++, state.ERC)) return -1;
    return 0;
}

void Statement::RawReviewState(int& n, ReviewState& state) {
    state.Introduced = sqlite3_column_int64(mpStmt, n++) != 0;
    state.LastReview = TimeFromStored(sqlite3_column_int64(mpStmt, n++));
    state.LastScore = static_cast<std::uint8_t>(sqlite3_column_int64(mpStmt, n++) & 0xFF);
    state.ReviewInterval = static_cast<float>(sqlite3_column_double(mpStmt, n++));
    state.Difficulty = static_cast<std::uint8_t>(sqlite3_column_int64(mpStmt, n++) & 0xFF);
    state.ERC = sqlite3_column_int(mpStmt, n++);
}

// Both reads below take the lock once for the whole row: a lock per column
// cost more than the reading itself.
int ReadReviewState(Statement& s, int& n, ReviewState& state) {
    auto lock = s.Lock();
    if (s.Usable()) {
        s.RawReviewState(n, state);
        return 0;
    }
    // Without a statement every column reads as 0.
    state.Introduced = false;
    state.LastReview = TimeFromStored(0);
    state.LastScore = 0;
    state.ReviewInterval = 0.0f;
    state.Difficulty = 0;
    state.ERC = 0;
    n += 6;
    return 0;
}

int ReadFlashCardRow(Statement& s, FlashCard& card) {
    auto lock = s.Lock();
    if (!s.Usable()) return -1;
    // SQLite takes its connection's own mutex in every column call; held here
    // for the whole row, each of those calls only re-enters it.
    sqlite3_mutex* connection = sqlite3_db_mutex(sqlite3_db_handle(s.mpStmt));
    sqlite3_mutex_enter(connection);
    struct Leave {
        sqlite3_mutex* mutex;
        ~Leave() { sqlite3_mutex_leave(mutex); }
    } leave{connection};
    if (s.RawCardId(0, card.CardId) != 0) return -1;
    s.RawTextTo(1, card.Front);
    s.RawTextTo(2, card.Back);
    sqlite3_stmt* h = s.mpStmt;
    card.CategoryId = sqlite3_column_int(h, 3);
    s.RawTextTo(4, card.Author);
    s.RawTextTo(5, card.Chapter);
    card.IntroductionOrder = sqlite3_column_int(h, 6);
    card.ForwardX = sqlite3_column_int64(h, 7) != 0;
    card.ReverseX = sqlite3_column_int64(h, 8) != 0;
    s.RawTextTo(9, card.Notes);
    int n = 10;
    s.RawReviewState(n, card.Forward);
    s.RawReviewState(n, card.Reverse);
    return 0;
}

int ReadCategoryRow(Statement& s, CategoryRecord& record) {
    auto lock = s.Lock();
    record.Id = s.ColumnInt(0);
    record.Name = s.ColumnText(1);
    return 0;
}

int ReadFlashCardRows(Statement& s, FlashCardList& list, bool all, const wxString& label) {
    auto lock = s.Lock();
    list.clear();
    for (;;) {
        if (s.Step(label) != 0) return -1;
        if (s.IsAtEnd()) return 0;
        FlashCard card;
        if (ReadFlashCardRow(s, card) != 0) return -1;
        list.push_back(std::move(card));
        if (!all) return 0;
    }
}

int ReadCategoryRows(Statement& s, CategoryList& list, bool all, const wxString& label) {
    auto lock = s.Lock();
    list.clear();
    for (;;) {
        if (s.Step(label) != 0) return -1;
        if (s.IsAtEnd()) return 0;
        CategoryRecord record;
        if (ReadCategoryRow(s, record) != 0) return -1;
        list.push_back(std::move(record));
        if (!all) return 0;
    }
}

int ReadInt64Rows(Statement& s, std::vector<std::int64_t>& values, const wxString& label) {
    auto lock = s.Lock();
    for (;;) {
        if (s.Step(label) != 0) return -1;
        if (s.IsAtEnd()) return 0;
        values.push_back(s.ColumnInt64(0));
    }
}

// ------------------------------------------------------------- CardDatabase

enum class StatementKind { Plain, Count, CardSelect };

struct CardDatabase::FixedStatement {
    sqlite3_stmt* CardDatabase::*member;
    StatementKind kind;
    const char* sql;
};

const std::vector<CardDatabase::FixedStatement>& CardDatabase::FixedStatements() {
    using K = StatementKind;
    static const std::vector<FixedStatement> table = {
        {&CardDatabase::mpInsertFlashCardStmt, K::Plain,
         "INSERT INTO Cards (CardId,Front,Back,CategoryId,Author,Chapter,IntroductionOrder,ForwardX,ReverseX,"
         "Notes,Introduced,LastReview,LastScore,ReviewInterval,Difficulty,NextReview,ERC,RIntroduced,"
         "RLastReview,RLastScore,RReviewInterval,RDifficulty,RNextReview,RERC) VALUES "
         "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"},
        {&CardDatabase::mpUpdateFlashCardStmt, K::Plain,
         "UPDATE Cards SET Front=?,Back=?,CategoryId=?,Author=?,Chapter=?,IntroductionOrder=?,ForwardX=?,"
         "ReverseX=?,Notes=?,Introduced=?,LastReview=?,LastScore=?,ReviewInterval=?,Difficulty=?,NextReview=?,"
         "ERC=?,RIntroduced=?,RLastReview=?,RLastScore=?,RReviewInterval=?,RDifficulty=?,RNextReview=?,RERC=? "
         "WHERE CardId=?;"},
        {&CardDatabase::mpCardDeleteByRowIdStmt, K::Plain, "DELETE FROM Cards WHERE ROWID=?"},
        {&CardDatabase::mpDeleteFlashCardStmt, K::Plain, "DELETE FROM Cards WHERE CardId=?"},
        {&CardDatabase::mpDeleteAllFlashCardsStmt, K::Plain, "DELETE FROM Cards"},
        {&CardDatabase::mpUpdateFlashCardCategoryStmt, K::Plain, "UPDATE Cards SET CategoryId=? WHERE CategoryId=?;"},
        {&CardDatabase::mpReadFlashCardByRowIdStmt, K::CardSelect, "WHERE ROWID = ?"},
        {&CardDatabase::mpReadFlashCardByIdStmt, K::CardSelect, "WHERE CardId = ?"},
        {&CardDatabase::mpReadFlashCardsByFrontBackStmt, K::CardSelect, "WHERE Front = ? AND Back = ?"},
        {&CardDatabase::mpReadNewCardForwardStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ForwardX = 0 AND  Introduced = 0 ORDER BY IntroductionOrder"},
        {&CardDatabase::mpReadNewCardReverseStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ReverseX = 0 AND RIntroduced = 0 ORDER BY IntroductionOrder"},
        {&CardDatabase::mpReadEarlyReviewCardForwardStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ForwardX = 0 AND  Introduced = 1 ORDER BY ERC,NextReview"},
        {&CardDatabase::mpReadEarlyReviewCardReverseStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ReverseX = 0 AND RIntroduced = 1 ORDER BY RERC,RNextReview"},
        {&CardDatabase::mpSelectMaxErcForwardStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ForwardX = 0 AND  Introduced = 1 ORDER BY ERC DESC"},
        {&CardDatabase::mpSelectMaxErcReverseStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ReverseX = 0 AND RIntroduced = 1 ORDER BY RERC DESC"},
        {&CardDatabase::mpSelectAllStmt, K::CardSelect, ""},
        {&CardDatabase::mpSelectAllSortByCategoryAndIntroductionOrderStmt, K::CardSelect,
         "ORDER BY CategoryId, IntroductionOrder"},
        {&CardDatabase::mpSelectReadySortByNextReviewStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ForwardX = 0 AND  Introduced = 1 AND NextReview < ? ORDER BY NextReview"},
        {&CardDatabase::mpSelectRReadySortByRNextReviewStmt, K::CardSelect,
         "WHERE CategoryId = ? AND ReverseX = 0 AND RIntroduced = 1 AND RNextReview < ? ORDER BY RNextReview"},
        {&CardDatabase::mpSelectReadyScheduleSortByNextReviewStmt, K::Plain,
         "SELECT ROWID, LastReview, ReviewInterval FROM Cards WHERE CategoryId = ? AND ForwardX = 0 AND  "
         "Introduced = 1 AND NextReview < ? ORDER BY NextReview"},
        {&CardDatabase::mpSelectRReadyScheduleSortByRNextReviewStmt, K::Plain,
         "SELECT ROWID, RLastReview, RReviewInterval FROM Cards WHERE CategoryId = ? AND ReverseX = 0 AND "
         "RIntroduced = 1 AND RNextReview < ? ORDER BY RNextReview"},
        {&CardDatabase::mpSelectCardIdCountStmt, K::Count, "WHERE CardId = ?"},
        {&CardDatabase::mpSelectCategoryIdCountStmt, K::Count, "WHERE CategoryId = ?"},
        {&CardDatabase::mpSelectReadyCountForwardStmt, K::Count,
         "WHERE CategoryId = ? AND ForwardX = 0 AND  Introduced = 1 AND NextReview < ?"},
        {&CardDatabase::mpSelectReadyCountReverseStmt, K::Count,
         "WHERE CategoryId = ? AND ReverseX = 0 AND RIntroduced = 1 AND RNextReview < ?"},
        {&CardDatabase::mpCountIntroducedForwardStmt, K::Count,
         "WHERE CategoryId = ? AND ForwardX = 0 AND  Introduced = 1"},
        {&CardDatabase::mpCountIntroducedReverseStmt, K::Count,
         "WHERE CategoryId = ? AND ReverseX = 0 AND RIntroduced = 1"},
        {&CardDatabase::mpCountIncludedForwardStmt, K::Count, "WHERE CategoryId = ? AND ForwardX = 0"},
        {&CardDatabase::mpCountIncludedReverseStmt, K::Count, "WHERE CategoryId = ? AND ReverseX = 0"},
        {&CardDatabase::mpCountAllCardsStmt, K::Count, ""},
        {&CardDatabase::mpSelectMaxIntroductionOrderStmt, K::Plain,
         "SELECT IntroductionOrder FROM Cards WHERE CategoryId = ? ORDER BY IntroductionOrder DESC;"},
        {&CardDatabase::mpReadAllCategoriesStmt, K::Plain, "SELECT Id, Name FROM Categories;"},
        {&CardDatabase::mpReadCategoryByIdStmt, K::Plain, "SELECT Id, Name FROM Categories WHERE Id=?;"},
        {&CardDatabase::mpReadCategoryByNameStmt, K::Plain, "SELECT Id, Name FROM Categories WHERE Name=?;"},
        {&CardDatabase::mpCategoryInsertStmt, K::Plain, "INSERT INTO Categories (Id,Name) VALUES (?,?);"},
        {&CardDatabase::mpUpdateCategoryStmt, K::Plain, "UPDATE Categories SET Name=? WHERE Id=?;"},
        {&CardDatabase::mpDeleteCategoryStmt, K::Plain, "DELETE FROM Categories WHERE Id=?;"},
    };
    return table;
}

CardDatabase::CardDatabase() = default;

CardDatabase::~CardDatabase() {
    Guard lock(mMutex);
    Close();
    mInUse.clear();
    // A store made later at the same address starts without a failure.
    NoteStoreResult(this, SQLITE_OK);
}

bool CardDatabase::IsOpen() const {
    Guard lock(mMutex);
    return mpDb != nullptr;
}

int CardDatabase::Open(const wxString& path) {
    Guard lock(mMutex);
    // A store is opened once; nothing reopens it after a failure.
    if (mOpenCalled) return -1;
    mOpenCalled = true;

    const std::u16string path16 = ToUtf16(path);
    sqlite3* db = nullptr;
    const int opened = sqlite3_open16(path16.c_str(), &db);
    NoteStoreResult(this, opened);
    if (opened != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    mpDb = db;
    // Another process of the program may be importing into the same file.
    sqlite3_busy_timeout(mpDb, kBusyTimeoutMs);

    // The probe and the schema in one transaction: a file is either left
    // with the whole schema or untouched.
    if (ExecuteSql("BEGIN") != 0) {
        CloseConnection();
        return -1;
    }
    const auto countCardsTables = [this](int& tables) {
        tables = 0;
        char* error = nullptr;
        const int probe = sqlite3_exec(mpDb, "SELECT name FROM sqlite_master WHERE type='table' AND name='Cards';",
                                       CountRows, &tables, &error);
        sqlite3_free(error);
        NoteStoreResult(this, probe);
        return probe == SQLITE_OK ? 0 : -1;
    };
    int tables = 0;
    if (countCardsTables(tables) != 0) {
        CloseConnection();
        return -1;
    }
    if (tables == 0) {
        // A new file. Take the write lock before looking again: a second
        // process making the same file at this moment then waits for the
        // first one's schema instead of failing on a lock that neither can
        // get while the other reads.
        if (ExecuteSql("COMMIT") != 0 || ExecuteSql("BEGIN IMMEDIATE") != 0 || countCardsTables(tables) != 0) {
            CloseConnection();
            return -1;
        }
    }
    if (tables == 0) {
        if (ExecuteSql(kCreateCards) != 0 || ExecuteSql(kCreateCategories) != 0) {
            CloseConnection();
            return -1;
        }
        for (const char* columns : kIndexColumns)
            if (CreateIndex(columns) != 0) return -1;  // it has closed the store
    }
    if (ExecuteSql("COMMIT") != 0) {
        CloseConnection();
        return -1;
    }

    PrepareFixedStatements();
    return mpDb ? 0 : -1;
}

int CardDatabase::PrepareFixedStatements() {
    for (const FixedStatement& fixed : FixedStatements()) {
        sqlite3_stmt* handle = nullptr;
        switch (fixed.kind) {
            case StatementKind::Plain: handle = PrepareCached(fixed.sql); break;
            case StatementKind::Count: handle = PrepareCount(fixed.sql); break;
            case StatementKind::CardSelect: handle = PrepareCardSelect(fixed.sql); break;
        }
        if (!handle) return -1;  // the store is closed now
        this->*(fixed.member) = handle;
    }
    return 0;
}

void CardDatabase::Close() {
    Guard lock(mMutex);
    CloseConnection();
}

void CardDatabase::CloseConnection() {
    // Statements first: a connection with live statements does not close, and
    // nothing may touch a statement once it is finalized.
    for (const FixedStatement& fixed : FixedStatements()) this->*(fixed.member) = nullptr;
    for (auto& entry : mCache) sqlite3_finalize(entry.second);
    mCache.clear();
    mInUse.clear();
    ++mGeneration;
    if (mpDb) {
        sqlite3_close(mpDb);
        mpDb = nullptr;
    }
}

sqlite3_stmt* CardDatabase::PrepareCached(const wxString& sql) {
    Guard lock(mMutex);
    if (!mpDb) {
        NoteStoreResult(this, SQLITE_MISUSE);
        return nullptr;
    }
    const std::string text = sql.utf8_string();
    const auto found = mCache.find(text);
    if (found != mCache.end()) return found->second;
    sqlite3_stmt* handle = nullptr;
    const int prepared = sqlite3_prepare_v2(mpDb, text.c_str(), -1, &handle, nullptr);
    NoteStoreResult(this, prepared == SQLITE_OK && !handle ? SQLITE_ERROR : prepared);
    if (prepared != SQLITE_OK || !handle) {
        sqlite3_finalize(handle);
        CloseConnection();
        return nullptr;
    }
    mCache.emplace(text, handle);
    return handle;
}

sqlite3_stmt* CardDatabase::PrepareCount(const wxString& where) {
    return PrepareCached("SELECT count(*) FROM Cards " + where);
}

sqlite3_stmt* CardDatabase::PrepareCardSelect(const wxString& where) {
    return PrepareCached(wxString("SELECT ") + kSelectList + " FROM Cards " + where);
}

int CardDatabase::CreateIndex(const wxString& columns) {
    Guard lock(mMutex);
    if (!mpDb) return -1;
    wxString name = columns;
    name.Replace(" ", "");
    name.Replace(",", "_");
    name = "Cards_" + name;
    if (ExecuteSql("CREATE INDEX " + name + " ON Cards (" + columns + ")") != 0) {
        CloseConnection();
        return -1;
    }
    return 0;
}

int CardDatabase::ExecuteSql(const wxString& sql) {
    Guard lock(mMutex);
    if (!mpDb) {
        NoteStoreResult(this, SQLITE_MISUSE);
        return -1;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(mpDb, sql.utf8_string().c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    NoteStoreResult(this, rc);
    return rc == SQLITE_OK ? 0 : -1;
}

wxString CardDatabase::GetLastErrorText() {
    Guard lock(mMutex);
    if (!mpDb) return wxString();
    const auto* text = static_cast<const char16_t*>(sqlite3_errmsg16(mpDb));
    if (!text) return wxString();
    std::size_t length = 0;
    while (text[length]) ++length;
    return FromUtf16(text, length);
}

int CardDatabase::MarkStatementInUse(sqlite3_stmt* handle, bool inUse) {
    Guard lock(mMutex);
    if (inUse) return mInUse.insert(handle).second ? 0 : -1;
    return mInUse.erase(handle) == 1 ? 0 : -1;
}

// --------------------------------------------------------------- card writes

int CardDatabase::RunWrite(Statement& statement, const wxString& label) {
    // SQLite builds a row of very long texts in memory several times over;
    // meanwhile the pages it writes go to the file instead of filling a
    // raised page cache as well.
    int cacheSize = 0;
    const bool shrink = statement.HoldsLongText() && GetPageCacheSize(cacheSize) == 0 &&
                        CacheKiB(cacheSize) > -kUsualCacheSize && SetPageCacheSize(kUsualCacheSize) == 0;
    const int result = statement.Step(label) == 0 ? 0 : -1;
    if (shrink) {
        const StoreFailure failure = GetLastFailure();
        SetPageCacheSize(cacheSize);
        if (failure != StoreFailure::None) NoteStoreResult(this, failure == StoreFailure::Busy ? SQLITE_BUSY : SQLITE_ERROR);
    }
    return result;
}

namespace {

// Once bound, the card's texts are needed no more.
void ReleaseTexts(FlashCard* card) {
    if (!card) return;
    for (wxString* text : {&card->Front, &card->Back, &card->Author, &card->Chapter, &card->Notes}) {
        wxString none;
        text->swap(none);
    }
}

}  // namespace

int CardDatabase::InsertCard(const FlashCard& card, FlashCard* release) {
    Guard lock(mMutex);
    Statement s(this, mpInsertFlashCardStmt);
    int n = 1;
    if (s.BindCardId(n++, card.CardId) || BindCardBody(s, n, card)) return -1;
    ReleaseTexts(release);
    return RunWrite(s, "InsertFlashCard");
}

int CardDatabase::UpdateCard(const FlashCard& card, FlashCard* release) {
    Guard lock(mMutex);
    Statement s(this, mpUpdateFlashCardStmt);
    int n = 1;
    if (BindCardBody(s, n, card) || s.BindCardId(n, card.CardId)) return -1;
    ReleaseTexts(release);
    return RunWrite(s, "UpdateFlashCard");
}

int CardDatabase::InsertFlashCard(const FlashCard& card) { return InsertCard(card, nullptr); }

int CardDatabase::InsertFlashCard(FlashCard&& card) { return InsertCard(card, &card); }

int CardDatabase::UpdateFlashCard(const FlashCard& card) { return UpdateCard(card, nullptr); }

int CardDatabase::UpdateFlashCard(FlashCard&& card) { return UpdateCard(card, &card); }

int CardDatabase::CardDeleteByRowId(std::int64_t rowId) {
    Guard lock(mMutex);
    Statement s(this, mpCardDeleteByRowIdStmt);
    if (s.BindInt64(1, rowId)) return -1;
    return RunWrite(s, "CardDeleteByRowId");
}

int CardDatabase::DeleteFlashCard(const CardId& id) {
    Guard lock(mMutex);
    Statement s(this, mpDeleteFlashCardStmt);
    if (s.BindCardId(1, id)) return -1;
    return RunWrite(s, wxString::Format("Delete CardId: %s", FormatCardId(id)));
}

int CardDatabase::DeleteAllFlashCards() {
    Guard lock(mMutex);
    Statement s(this, mpDeleteAllFlashCardsStmt);
    return RunWrite(s, "DeleteAllFlashCards");
}

int CardDatabase::UpdateFlashCardCategory(std::int32_t oldId, std::int32_t newId) {
    Guard lock(mMutex);
    Statement s(this, mpUpdateFlashCardCategoryStmt);
    if (s.BindInt(1, newId) || s.BindInt(2, oldId)) return -1;
    return RunWrite(s, "UpdateFlashCardCategory");
}

// ---------------------------------------------------------------- card reads

int CardDatabase::ReadFlashCardRowsBindInt(sqlite3_stmt* handle, std::int32_t value, FlashCardList& list, bool all,
                                           const wxString& label) {
    Guard lock(mMutex);
    Statement s(this, handle);
    if (s.BindInt(1, value)) return -1;
    return ReadFlashCardRows(s, list, all, label);
}

int CardDatabase::ReadFlashCardByRowId(FlashCardList& list, std::int64_t rowId) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardByRowIdStmt);
    if (s.BindInt64(1, rowId)) return -1;
    return ReadFlashCardRows(s, list, true, "ReadFlashCardByRowId");
}

int CardDatabase::ReadFlashCardById(FlashCardList& list, const CardId& id) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardByIdStmt);
    if (s.BindCardId(1, id)) return -1;
    return ReadFlashCardRows(s, list, true, "ReadFlashCardById");
}

int CardDatabase::ReadFlashCardsByFrontBack(FlashCardList& list, const wxString& front, const wxString& back) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardsByFrontBackStmt);
    if (s.BindText(1, front) || s.BindText(2, back)) return -1;
    return ReadFlashCardRows(s, list, true, "ReadFlashCardsByFrontBack");
}

int CardDatabase::ReadFlashCardsByFrontBack(FlashCardList& list, wxString&& front, wxString&& back) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardsByFrontBackStmt);
    if (s.BindText(1, front) || s.BindText(2, back)) return -1;
    for (wxString* text : {&front, &back}) {
        wxString none;
        text->swap(none);
    }
    return ReadFlashCardRows(s, list, true, "ReadFlashCardsByFrontBack");
}

int CardDatabase::ReadNewCardForward(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadNewCardForwardStmt, category, list, false, "ReadNewCardForward");
}

int CardDatabase::ReadNewCardReverse(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadNewCardReverseStmt, category, list, false, "ReadNewCardReverse");
}

int CardDatabase::ReadEarlyReviewCardForward(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadEarlyReviewCardForwardStmt, category, list, false,
                                    "ReadEarlyReviewCardForward");
}

int CardDatabase::ReadEarlyReviewCardReverse(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadEarlyReviewCardReverseStmt, category, list, false,
                                    "ReadEarlyReviewCardReverse");
}

int CardDatabase::SelectMaxErc(std::int32_t& out, std::int32_t category) {
    Guard lock(mMutex);
    FlashCardList forward, reverse;
    if (ReadFlashCardRowsBindInt(mpSelectMaxErcForwardStmt, category, forward, false, "SelectMaxErc") ||
        ReadFlashCardRowsBindInt(mpSelectMaxErcReverseStmt, category, reverse, false, "SelectMaxErc"))
        return -1;
    std::int32_t value = 0;
    if (!forward.empty() && forward.front().Forward.ERC >= 0) value = forward.front().Forward.ERC;
    if (!reverse.empty() && reverse.front().Reverse.ERC >= value) value = reverse.front().Reverse.ERC;
    out = value;
    return 0;
}

// ------------------------------------------------------------------- cursors

std::unique_ptr<Statement> CardDatabase::Cursor(sqlite3_stmt* handle) {
    Guard lock(mMutex);
    if (!mpDb) return nullptr;
    return std::make_unique<Statement>(this, handle);
}

std::unique_ptr<Statement> CardDatabase::CursorBindIntTime(sqlite3_stmt* handle, std::int32_t category,
                                                           const wxDateTime& cutoff) {
    Guard lock(mMutex);
    auto s = Cursor(handle);
    if (!s || s->BindInt(1, category) || BindCutoff(*s, 2, cutoff)) return nullptr;
    return s;
}

std::unique_ptr<Statement> CardDatabase::SelectAll() { return Cursor(mpSelectAllStmt); }

std::unique_ptr<Statement> CardDatabase::SelectAllSortByCategoryAndIntroductionOrder() {
    return Cursor(mpSelectAllSortByCategoryAndIntroductionOrderStmt);
}

std::unique_ptr<Statement> CardDatabase::SelectReadySortByNextReview(std::int32_t category,
                                                                     const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectReadySortByNextReviewStmt, category, cutoff);
}

std::unique_ptr<Statement> CardDatabase::SelectRReadySortByRNextReview(std::int32_t category,
                                                                       const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectRReadySortByRNextReviewStmt, category, cutoff);
}

std::unique_ptr<Statement> CardDatabase::SelectReadyScheduleSortByNextReview(std::int32_t category,
                                                                             const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectReadyScheduleSortByNextReviewStmt, category, cutoff);
}

std::unique_ptr<Statement> CardDatabase::SelectRReadyScheduleSortByRNextReview(std::int32_t category,
                                                                               const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectRReadyScheduleSortByRNextReviewStmt, category, cutoff);
}

// -------------------------------------------------------------------- counts

int CardDatabase::SelectInt(sqlite3_stmt* handle, std::int32_t& out, const wxString& label) {
    Guard lock(mMutex);
    Statement s(this, handle);
    return SelectIntFrom(s, out, label);
}

int CardDatabase::SelectIntBindInt(sqlite3_stmt* handle, std::int32_t& out, std::int32_t value,
                                   const wxString& label) {
    Guard lock(mMutex);
    Statement s(this, handle);
    if (s.BindInt(1, value)) return -1;
    return SelectIntFrom(s, out, label);
}

int CardDatabase::SelectCardIdCount(std::int32_t& out, const CardId& id) {
    Guard lock(mMutex);
    Statement s(this, mpSelectCardIdCountStmt);
    if (s.BindCardId(1, id)) return -1;
    return SelectIntFrom(s, out, "SelectCardIdCount");
}

int CardDatabase::SelectCategoryIdCount(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpSelectCategoryIdCountStmt, out, category, "mpSelectCategoryIdCountStmt");
}

int CardDatabase::SelectReadyCountForward(std::int32_t& out, std::int32_t category, const wxDateTime& cutoff) {
    Guard lock(mMutex);
    Statement s(this, mpSelectReadyCountForwardStmt);
    if (s.BindInt(1, category) || BindCutoff(s, 2, cutoff)) return -1;
    return SelectIntFrom(s, out, "SelectReadyCountForward");
}

int CardDatabase::SelectReadyCountReverse(std::int32_t& out, std::int32_t category, const wxDateTime& cutoff) {
    Guard lock(mMutex);
    Statement s(this, mpSelectReadyCountReverseStmt);
    if (s.BindInt(1, category) || BindCutoff(s, 2, cutoff)) return -1;
    return SelectIntFrom(s, out, "SelectReadyCountReverse");
}

int CardDatabase::CountIntroducedForward(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIntroducedForwardStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountIntroducedReverse(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIntroducedReverseStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountIncludedForward(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIncludedForwardStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountIncludedReverse(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIncludedReverseStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountAllCards(std::int32_t& out) { return SelectInt(mpCountAllCardsStmt, out, "SelectInt"); }

int CardDatabase::SelectMaxIntroductionOrder(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpSelectMaxIntroductionOrderStmt, out, category, "SelectIntBindInt");
}

bool CardDatabase::IsEmpty() {
    std::int32_t count = 0;
    return CountAllCards(count) != 0 || count == 0;
}

// -------------------------------------------------------------- ROWID lists

int CardDatabase::ReadRowIds(const std::string& sqlFormat, std::vector<std::int64_t>& rowIds,
                             const wxString* text, std::int32_t category, const wxString& order) {
    Guard lock(mMutex);
    if (!IsAllowedOrder(order) || !mpDb) return -1;
    wxString sql = wxString::FromUTF8(sqlFormat);
    sql.Replace("%s", order);
    Statement s(this, PrepareCached(sql));
    if (text) {
        const wxString pattern = "%" + AsciiLower(*text) + "%";
        for (int n = 1; n <= 5; ++n)
            if (s.BindText(n, pattern)) return -1;
        return ReadInt64Rows(s, rowIds, "SearchRowIds");
    }
    if (s.BindInt(1, category)) return -1;
    return ReadInt64Rows(s, rowIds, "ReadRowIdsByCategory");
}

int CardDatabase::ReadRowIdsByCategory(std::vector<std::int64_t>& rowIds, std::int32_t category,
                                       const wxString& order) {
    return ReadRowIds(kRowIdsByCategory, rowIds, nullptr, category, order);
}

int CardDatabase::SearchRowIds(std::vector<std::int64_t>& rowIds, const wxString& text, const wxString& order) {
    return ReadRowIds(kSearchRowIds, rowIds, &text, 0, order);
}

// ---------------------------------------------------------------- categories

int CardDatabase::ReadAllCategories(CategoryList& list) {
    Guard lock(mMutex);
    Statement s(this, mpReadAllCategoriesStmt);
    return ReadCategoryRows(s, list, true, "ReadCategoryRows");
}

int CardDatabase::ReadCategoryById(std::int32_t id, CategoryList& list) {
    Guard lock(mMutex);
    Statement s(this, mpReadCategoryByIdStmt);
    if (s.BindInt(1, id)) return -1;
    return ReadCategoryRows(s, list, true, "ReadCategoryRows");
}

int CardDatabase::ReadCategoryByName(const wxString& name, CategoryList& list) {
    Guard lock(mMutex);
    Statement s(this, mpReadCategoryByNameStmt);
    if (s.BindText(1, name)) return -1;
    return ReadCategoryRows(s, list, true, "ReadCategoryRows");
}

int CardDatabase::FindFreeCategoryId(std::int32_t& id) {
    Guard lock(mMutex);
    CategoryList categories;
    if (ReadAllCategories(categories) != 0) return -1;
    std::set<std::int32_t> used;
    for (const CategoryRecord& record : categories) used.insert(record.Id);
    std::int32_t free = 0;
    while (used.count(free)) ++free;
    id = free;
    return 0;
}

int CardDatabase::CategoryInsert(const wxString& name) {
    Guard lock(mMutex);
    std::int32_t id = 0;
    if (FindFreeCategoryId(id) != 0) return -1;
    // Cards left over from a deleted category with this id must not join the
    // new one.
    if (UpdateFlashCardCategory(id, -1) != 0) return -1;
    Statement s(this, mpCategoryInsertStmt);
    if (s.BindInt(1, id) || s.BindText(2, name)) return -1;
    return RunWrite(s, "CategoryInsert");
}

int CardDatabase::UpdateCategory(const CategoryRecord& record) {
    Guard lock(mMutex);
    Statement s(this, mpUpdateCategoryStmt);
    if (s.BindText(1, record.Name) || s.BindInt(2, record.Id)) return -1;
    return RunWrite(s, "UpdateCategory");
}

int CardDatabase::DeleteCategory(std::int32_t id) {
    Guard lock(mMutex);
    std::int32_t count = 0;
    if (SelectCategoryIdCount(count, id) != 0 || count > 0) return -1;
    Statement s(this, mpDeleteCategoryStmt);
    if (s.BindInt(1, id)) return -1;
    return RunWrite(s, wxString::Format("Delete Category: %i", id));
}

}  // namespace dorvane
