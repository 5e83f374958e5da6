/*
 * Wraps one SQLite prepared statement in use. The constructor claims the handle from the database
 * and records its generation. Every bind, step and column read then takes the database's recursive
 * mutex and does nothing unless the claim holds and the generation still matches. Step notes each
 * SQLite result with the database and records whether the end was reached, which the row readers
 * check after each step. The Raw readers skip the lock and checks, so their callers take the lock,
 * check Usable and hold SQLite's connection mutex once per row; the destructor resets the
 * statement and gives the claim back.
 */
#include "store/Statement.h"

#include <sqlite3.h>

#include "store/CardDatabase.h"
#include "store/DatabaseTime.h"
#include "store/Utf16.h"

namespace dorvane {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// A bound text of this many bytes or more is let go with its statement.
constexpr sqlite3_uint64 kLongTextBytes = 1 << 20;

// Turns SQLite's result into 0 or -1, noting only a failure with the database.
int BindResult(CardDatabase* database, int rc) {
    if (rc == SQLITE_OK) return 0;
    NoteStoreResult(database, rc);
    return -1;
}

}  // namespace

Statement::Statement(CardDatabase* database, sqlite3_stmt* handle) : mpDatabase(database), mpStmt(nullptr) {
    // Without a database or handle, mpStmt stays null and every later call is refused.
    if (!database || !handle) return;
    Guard lock(database->mMutex);
    // A nonzero answer means the handle is already claimed; mpStmt then stays null.
    if (database->MarkStatementInUse(handle, true) == 0) {
        mpStmt = handle;
        // A later change of the database's generation makes Usable false, so the handle is no
        // longer touched.
        mGeneration = database->mGeneration;
    }
}

Statement::~Statement() {
    if (!mpDatabase) return;
    Guard lock(mpDatabase->mMutex);
    // A handle of an older generation is neither reset nor given back.
    if (!Usable()) return;
    // Reset ends any step in progress so the next user starts from the first row; bindings stay
    // unless a long text was bound.
    sqlite3_reset(mpStmt);
    if (mLongTextBound) sqlite3_clear_bindings(mpStmt);
    mpDatabase->MarkStatementInUse(mpStmt, false);
}

std::unique_lock<std::recursive_mutex> Statement::Lock() const {
    // An empty lock owns nothing; callers still check Usable.
    if (!mpDatabase) return std::unique_lock<std::recursive_mutex>();
    return std::unique_lock<std::recursive_mutex>(mpDatabase->mMutex);
}

// sqlite3_db_mutex gives NULL for a connection that is not serialized, and entering or leaving a
// NULL mutex does nothing.
Statement::ConnectionHold::ConnectionHold(sqlite3_stmt* handle) : mMutex(sqlite3_db_mutex(sqlite3_db_handle(handle))) {
    sqlite3_mutex_enter(mMutex);
}

Statement::ConnectionHold::~ConnectionHold() { sqlite3_mutex_leave(mMutex); }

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
    // A statement the database refuses gives -1 without a step and without a noted result.
    if (mpDatabase->RefusesWrite(mpStmt)) return -1;
    const int rc = sqlite3_step(mpStmt);
    // Every result is noted, rows and the end included.
    NoteStoreResult(mpDatabase, rc);
    // On failure mAtEnd keeps its last value, so callers check the return before IsAtEnd.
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

int Statement::BindText(int n, const wxString& text) {
    auto lock = Lock();
    if (!Usable()) return Refused();
    // The text is converted once, into memory that SQLite takes over: no
    // second copy of a long side is made.
    const std::size_t units = Utf16Length(text);
    // An empty text binds a zero-length text, not NULL; SQLITE_STATIC leaves the literal with the
    // program.
    if (units == 0) return BindResult(mpDatabase, sqlite3_bind_text16(mpStmt, n, u"", 0, SQLITE_STATIC));
    // Two bytes a unit: 524,288 units make the 1 MiB that counts as long.
    const auto bytes = static_cast<sqlite3_uint64>(units) * sizeof(char16_t);
    auto* utf16 = static_cast<char16_t*>(sqlite3_malloc64(bytes));
    if (!utf16) return BindResult(mpDatabase, SQLITE_NOMEM);
    ToUtf16Into(text, utf16);
    // Once set, the flag stays set for this Statement's life, so the destructor clears every
    // binding.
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
    // A NULL or empty column gives empty text.
    AssignFromUtf16(text, static_cast<const char16_t*>(data), static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

int Statement::RawCardId(int n, CardId& id) {
    const void* data = sqlite3_column_text16(mpStmt, n);
    const int bytes = sqlite3_column_bytes16(mpStmt, n);
    const auto* units = static_cast<const char16_t*>(data);
    // A NULL or empty column gives length 0, which still goes to the parser.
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
    // An unusable statement reads 0 without touching SQLite.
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
    // ColumnInt64 reads 0 from an unusable statement, so this cannot fail.
    time = TimeFromStored(ColumnInt64(n));
    return 0;
}

// ----------------------------------------------------- row binding and reading

int BindReviewState(Statement& s, int& n, const ReviewState& state) {
    // The lock spans all seven binds; each bind re-enters the recursive mutex.
    auto lock = s.Lock();
    // n is advanced before each bind runs, so after a failure it already points past the refused
    // parameter.
    if (s.BindInt(n++, state.Introduced ? 1 : 0)) return -1;
    if (s.BindTime(n++, state.LastReview)) return -1;
    if (s.BindInt(n++, state.LastScore)) return -1;
    if (s.BindDouble(n++, static_cast<double>(state.ReviewInterval))) return -1;
    if (s.BindInt(n++, state.Difficulty)) return -1;
    // The next review is computed from the state; RawReviewState reads no such column back.
    if (s.BindInt64(n++, NextReviewSeconds(state))) return -1;
    if (s.BindInt(n++, state.ERC)) return -1;
    return 0;
}

void Statement::RawReviewState(int& n, ReviewState& state) {
    state.Introduced = sqlite3_column_int64(mpStmt, n++) != 0;
    state.LastReview = TimeFromStored(sqlite3_column_int64(mpStmt, n++));
    // Only the low 8 bits are kept: a stored 300 reads as 44.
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
    // Passes over the six columns RawReviewState would read, so the caller's next column number
    // stays right.
    n += 6;
    return 0;
}

int ReadFlashCardRow(Statement& s, FlashCard& card) {
    auto lock = s.Lock();
    if (!s.Usable()) return -1;
    // Held for the whole row instead of once in each column call.
    const Statement::ConnectionHold hold(s.mpStmt);
    // The id is read first so that a refused id leaves the rest of card unread.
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
    // Columns 10 to 15 hold the forward state and 16 to 21 the reverse.
    int n = 10;
    s.RawReviewState(n, card.Forward);
    s.RawReviewState(n, card.Reverse);
    return 0;
}

int ReadCategoryRow(Statement& s, CategoryRecord& record) {
    auto lock = s.Lock();
    // The checked reads give 0 and empty text from an unusable statement, so this always gives 0.
    record.Id = s.ColumnInt(0);
    record.Name = s.ColumnText(1);
    return 0;
}

namespace {

// Empties the list, then steps and appends each row as readRow reads it
// (only the first when all is false).
template <class List>
int ReadRowsInto(Statement& s, List& list, bool all, const wxString& label,
                 int (*readRow)(Statement&, typename List::value_type&)) {
    auto lock = s.Lock();
    list.clear();
    for (;;) {
        if (s.Step(label) != 0) return -1;
        if (s.IsAtEnd()) return 0;
        // A fresh value each time; a row whose read fails is dropped, not appended.
        typename List::value_type row;
        if (readRow(s, row) != 0) return -1;
        list.push_back(std::move(row));
        // With all false the statement stops after its first row; the destructor's reset ends it.
        if (!all) return 0;
    }
}

}  // namespace

int ReadFlashCardRows(Statement& s, FlashCardList& list, bool all, const wxString& label) {
    return ReadRowsInto(s, list, all, label, ReadFlashCardRow);
}

int ReadCategoryRows(Statement& s, CategoryList& list, bool all, const wxString& label) {
    return ReadRowsInto(s, list, all, label, ReadCategoryRow);
}

int ReadInt64Rows(Statement& s, std::vector<std::int64_t>& values, const wxString& label) {
    auto lock = s.Lock();
    for (;;) {
        if (s.Step(label) != 0) return -1;
        if (s.IsAtEnd()) return 0;
        // Stops at the first failed step; the values read before it stay.
        values.push_back(s.ColumnInt64(0));
    }
}

}  // namespace dorvane
