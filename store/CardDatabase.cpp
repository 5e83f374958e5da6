/*
 * Wraps one SQLite connection to the card file behind a recursive mutex. Open makes the connection
 * once and creates the tables and indexes in a transaction when they are missing. It then prepares
 * each entry of the FixedStatements table into the member that entry names. Prepared statements
 * live in a cache keyed by their UTF-8 text. CloseConnection clears the members, finalizes the
 * cache and closes the connection, and any preparation failure calls it, so a null connection
 * afterwards marks the store unusable. On a damaged store, ExecuteSql refuses writing statements,
 * and CheckIntegrity runs SQLite's quick check on a separate connection.
 */
#include "store/CardDatabase.h"

#include <cctype>
#include <cstring>

#include <sqlite3.h>

#include "store/LockWait.h"
#include "store/Utf16.h"

namespace dorvane {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Run only for a file with no Cards table. CardId is the primary key, so inserting a second card
// with the same CardId fails.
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

// Id is the integer primary key and Name is unique, so inserting a second category with the same
// name fails.
const char kCreateCategories[] = "CREATE TABLE Categories(Id       INTEGER PRIMARY KEY,Name     NAME    UNIQUE);";

// Each entry is a column list for CreateIndex, which also derives the index name from it. The
// lists follow the filter and sort columns of the fixed queries; for example, the first matches
// the forward ready-card queries.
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

// The columns each CardSelect statement reads, in this order. The four audio and image blobs are
// not among them.
const char kSelectList[] =
    "CardId, Front, Back, CategoryId, Author, Chapter, IntroductionOrder, ForwardX, ReverseX, Notes, "
    "Introduced, LastReview, LastScore, ReviewInterval, Difficulty, ERC, RIntroduced, RLastReview, "
    "RLastScore, RReviewInterval, RDifficulty, RERC";
// Callback for sqlite3_exec. It adds one per result row to the int that count points to, and
// returns 0 so the rows keep coming. For Open's probe of the Cards table the total is 0 or 1.
int CountRows(void* count, int, char**, char**) {
    ++*static_cast<int*>(count);
    return 0;
}

}  // namespace

// How an entry's sql is used: Plain is a whole statement, while Count and CardSelect give only the
// clause that follows FROM Cards.
enum class StatementKind { Plain, Count, CardSelect };

// One fixed statement. member names the CardDatabase field that holds its handle;
// PrepareFixedStatements writes that field and CloseConnection clears it.
struct CardDatabase::FixedStatement {
    sqlite3_stmt* CardDatabase::*member;
    StatementKind kind;
    const char* sql;
};

// Built once, on first call. Example: the mpSelectCardIdCountStmt entry becomes SELECT count(*)
// FROM Cards WHERE CardId = ? once PrepareCount adds its prefix.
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

// Closing under the lock finalizes every cached statement before the connection itself.
CardDatabase::~CardDatabase() {
    Guard lock(mMutex);
    Close();
    mInUse.clear();
    // A store made later at the same address starts without a failure.
    NoteStoreResult(this, SQLITE_OK);
}

// Null after a failed Open and after any preparation failure.
bool CardDatabase::IsOpen() const {
    Guard lock(mMutex);
    return mpDb != nullptr;
}

// Returns 0 when the connection is open with its schema and statements ready, and -1 otherwise. A
// second call returns -1 even when the first one succeeded.
int CardDatabase::Open(const wxString& path) {
    Guard lock(mMutex);
    // A store is opened once; nothing reopens it after a failure.
    if (mOpenCalled) return -1;
    mOpenCalled = true;

    const std::u16string path16 = ToUtf16(path);
    sqlite3* db = nullptr;
    // sqlite3_open16 takes the path as UTF-16, so non-ASCII characters in the path are kept.
    const int opened = sqlite3_open16(path16.c_str(), &db);
    NoteStoreResult(this, opened);
    if (opened != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails; closing it frees that
        // connection, and closing null does nothing.
        sqlite3_close(db);
        return -1;
    }
    mpDb = db;
    // Another process of the program may be importing into the same file.
    WaitForLocks(mpDb);

    // The probe and the schema in one transaction: a file is either left
    // with the whole schema or untouched.
    if (ExecuteSql("BEGIN") != 0) {
        CloseConnection();
        return -1;
    }
    // Sets tables to the number of tables named Cards. The error text is freed unread, and the
    // outcome is noted for the store.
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
    // Trace for a new file: the first probe finds 0, COMMIT ends the read, BEGIN IMMEDIATE takes
    // the write lock, and the second probe finds 1 if another process made the schema meanwhile.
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
    // Still 0 here only when the probe under the write lock saw no Cards table. An existing file
    // skips straight to the COMMIT.
    if (tables == 0) {
        if (ExecuteSql(kCreateCards) != 0 || ExecuteSql(kCreateCategories) != 0) {
            CloseConnection();
            return -1;
        }
        // A failing CreateIndex may already have closed the connection. Calling CloseConnection
        // again does no harm, since it checks mpDb first.
        for (const char* columns : kIndexColumns) {
            if (CreateIndex(columns) != 0) {
                CloseConnection();
                return -1;
            }
        }
    }
    if (ExecuteSql("COMMIT") != 0) {
        CloseConnection();
        return -1;
    }

    // Its result is not needed here: a failed preparation closes the connection, and the mpDb test
    // below reports that.
    PrepareFixedStatements();
    return mpDb ? 0 : -1;
}

// Prepares the entries in table order through the builder that matches each kind, and stores each
// handle in the member the entry names. It stops at the first failure.
int CardDatabase::PrepareFixedStatements() {
    for (const FixedStatement& fixed : FixedStatements()) {
        sqlite3_stmt* handle = nullptr;
        switch (fixed.kind) {
            case StatementKind::Plain: handle = PrepareCached(fixed.sql); break;
            case StatementKind::Count: handle = PrepareCount(fixed.sql); break;
            case StatementKind::CardSelect: handle = PrepareCardSelect(fixed.sql); break;
        }
        if (!handle) return -1;  // the store is closed now
        // The handle goes into whichever field the entry's pointer to member designates.
        this->*(fixed.member) = handle;
    }
    return 0;
}

void CardDatabase::Close() {
    Guard lock(mMutex);
    CloseConnection();
}

// Each caller here holds the lock.
void CardDatabase::CloseConnection() {
    // Statements first: a connection with live statements does not close, and
    // nothing may touch a statement once it is finalized.
    for (const FixedStatement& fixed : FixedStatements()) this->*(fixed.member) = nullptr;
    // Every fixed statement was prepared through PrepareCached and so is in the cache; finalizing
    // the cache finalizes those statements too.
    for (auto& entry : mCache) sqlite3_finalize(entry.second);
    mCache.clear();
    mInUse.clear();
    // The count goes up at every call, even when no connection was open.
    ++mGeneration;
    if (mpDb) {
        sqlite3_close(mpDb);
        mpDb = nullptr;
    }
}

// Identical text returns the handle already cached, so two callers asking for the same SQL get the
// same statement.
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
    // A prepare that succeeds without a handle, as for text that is only white space or a comment,
    // is noted as an error.
    NoteStoreResult(this, prepared == SQLITE_OK && !handle ? SQLITE_ERROR : prepared);
    if (prepared != SQLITE_OK || !handle) {
        sqlite3_finalize(handle);
        // Any preparation failure closes the whole store and finalizes every cached statement.
        // Handles given out earlier are dead from then on.
        CloseConnection();
        return nullptr;
    }
    mCache.emplace(text, handle);
    return handle;
}

sqlite3_stmt* CardDatabase::PrepareCount(const wxString& where) {
    // PrepareCount("") counts every card in the Cards table.
    return PrepareCached("SELECT count(*) FROM Cards " + where);
}

sqlite3_stmt* CardDatabase::PrepareCardSelect(const wxString& where) {
    return PrepareCached(wxString("SELECT ") + kSelectList + " FROM Cards " + where);
}

// Example: CategoryId,ForwardX,Introduced,NextReview gives the index
// Cards_CategoryId_ForwardX_Introduced_NextReview on those columns. Spaces are dropped from the
// name only. A plain CREATE INDEX fails when that name already exists.
int CardDatabase::CreateIndex(const wxString& columns) {
    Guard lock(mMutex);
    if (!mpDb) return -1;
    wxString name = columns;
    name.Replace(" ", "");
    name.Replace(",", "_");
    name = "Cards_" + name;
    if (ExecuteSql("CREATE INDEX " + name + " ON Cards (" + columns + ")") != 0) {
        // A damaged file keeps its store open: what survives can still be
        // read.
        if (!IsKnownDamaged()) CloseConnection();
        return -1;
    }
    return 0;
}

// sql may hold several statements separated by semicolons. The result is 0 only if every statement
// ran to completion.
int CardDatabase::ExecuteSql(const wxString& sql) {
    Guard lock(mMutex);
    if (!mpDb) {
        NoteStoreResult(this, SQLITE_MISUSE);
        return -1;
    }
    // One statement at a time, so that each is looked at before it runs.
    const std::string text = sql.utf8_string();
    const char* next = text.c_str();
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK && *next) {
        sqlite3_stmt* statement = nullptr;
        const char* rest = nullptr;
        rc = sqlite3_prepare_v2(mpDb, next, -1, &statement, &rest);
        // Stops on a prepare error, or when the prepare consumed no text, which would otherwise
        // retry the same text forever. rc is then noted as it stands.
        if (rc != SQLITE_OK || !rest || rest == next) {
            sqlite3_finalize(statement);
            break;
        }
        next = rest;
        if (!statement) continue;  // white space or a comment
        if (RefusesWrite(statement)) {
            sqlite3_finalize(statement);
            return -1;
        }
        // Result rows are stepped through and dropped. Only the final code matters, and DONE
        // counts as success.
        do {
            rc = sqlite3_step(statement);
        } while (rc == SQLITE_ROW);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(statement);
    }
    NoteStoreResult(this, rc);
    return rc == SQLITE_OK ? 0 : -1;
}

namespace {

// The statements that end a transaction by keeping what it wrote; SQLite
// counts them as read-only, for they change nothing themselves.
bool CommitsTransaction(sqlite3_stmt* statement) {
    // sqlite3_sql gives the statement's text as prepared. Leading white space is skipped before
    // the keyword match.
    const char* sql = sqlite3_sql(statement);
    if (!sql) return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r') ++sql;
    for (const char* word : {"COMMIT", "END", "RELEASE"}) {
        const std::size_t length = std::strlen(word);
        // The match ignores case and needs a non-word character after the keyword. "commit;"
        // matches COMMIT, while "ENDING" does not match END and "RELEASE_1" does not match
        // RELEASE.
        if (sqlite3_strnicmp(sql, word, static_cast<int>(length)) == 0 &&
            !std::isalnum(static_cast<unsigned char>(sql[length])) && sql[length] != '_')
            return true;
    }
    return false;
}

}  // namespace

// Returns false and lets the statement run while the store is not known to be damaged. On a
// damaged store it first makes sure writes are forbidden on the connection, then refuses any
// statement that would write and notes a Damaged failure.
bool CardDatabase::RefusesWrite(sqlite3_stmt* statement) {
    if (!IsKnownDamaged()) return false;
    ForbidWrites();
    // Writing into damaged pages could spread the damage and spoil a later
    // recovery; a read transaction's commit writes nothing.
    const bool writes = !sqlite3_stmt_readonly(statement) ||
                        (sqlite3_txn_state(mpDb, nullptr) == SQLITE_TXN_WRITE && CommitsTransaction(statement));
    if (!writes) return false;
    NoteStoreFailure(this, StoreFailure::Damaged);
    return true;
}

void CardDatabase::ForbidWrites() const {
    if (mWritesForbidden || !mpDb) return;
    // Set without noting an outcome: it must not replace the failure that
    // told of the damage.
    mWritesForbidden = sqlite3_exec(mpDb, "PRAGMA query_only=1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// May be called from a thread that does not hold the lock. try_to_lock means it never waits behind
// a thread that is busy inside the store.
void CardDatabase::NoteDamage() const {
    mDamaged = true;
    // A thread that holds the store's lock now does it at its next
    // statement instead (RefusesWrite).
    std::unique_lock<std::recursive_mutex> lock(mMutex, std::try_to_lock);
    if (lock.owns_lock()) ForbidWrites();
}

namespace {

// SQLite's quick check on a connection; one fault is enough to know, so it
// stops at the first.
int QuickCheck(sqlite3* db) {
    // Returns SQLITE_OK only when the first row reads exactly "ok". Any other verdict becomes
    // SQLITE_CORRUPT, and a prepare or step error comes back unchanged.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            rc = verdict && std::strcmp(verdict, "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(check);
    return rc;
}

}  // namespace

// Returns -1 when the store is closed, already known damaged, or fails the check, and 0 when the
// check passes.
int CardDatabase::CheckIntegrity() {
    std::string file;
    {
        Guard lock(mMutex);
        if (!mpDb) {
            NoteStoreResult(this, SQLITE_MISUSE);
            return -1;
        }
        if (IsKnownDamaged()) {
            NoteStoreFailure(this, StoreFailure::Damaged);
            return -1;
        }
        // The name is copied while the lock is held, because SQLite's pointer stays valid only
        // while the connection is open, and the lock is released before the check.
        const char* name = sqlite3_db_filename(mpDb, "main");
        file = name ? name : "";
    }
    int rc = SQLITE_OK;
    // A null name is treated as empty, just as SQLite reports an in-memory or temporary database.
    if (file.empty()) {
        // A store in memory has no file to open again.
        Guard lock(mMutex);
        rc = QuickCheck(mpDb);
    } else {
        // The check reads every page: on a connection of its own, so that
        // the store's lock stays free for the window's reads meanwhile.
        sqlite3* checker = nullptr;
        rc = sqlite3_open_v2(file.c_str(), &checker, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK) {
            // The read-only connection waits on locks the same way Open makes the store's own
            // connection wait.
            WaitForLocks(checker);
            rc = QuickCheck(checker);
        }
        // Closed whether or not opening succeeded, because SQLite may give a handle even on
        // failure.
        sqlite3_close(checker);
    }
    NoteStoreResult(this, rc);
    return rc == SQLITE_OK ? 0 : -1;
}

// Converts SQLite's NUL-terminated UTF-16 message, counted in char16_t units, to a wxString. The
// result is empty while the store is closed.
wxString CardDatabase::GetLastErrorText() {
    Guard lock(mMutex);
    if (!mpDb) return wxString();
    const auto* text = static_cast<const char16_t*>(sqlite3_errmsg16(mpDb));
    if (!text) return wxString();
    std::size_t length = 0;
    while (text[length]) ++length;
    return FromUtf16(text, length);
}

// Marking a handle already in use, or unmarking one that is not, returns -1 and changes nothing.
// CloseConnection empties the whole set.
int CardDatabase::MarkStatementInUse(sqlite3_stmt* handle, bool inUse) {
    Guard lock(mMutex);
    if (inUse) return mInUse.insert(handle).second ? 0 : -1;
    return mInUse.erase(handle) == 1 ? 0 : -1;
}


}  // namespace dorvane
