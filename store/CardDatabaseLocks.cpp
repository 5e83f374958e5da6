// The connection's locks and page cache: transactions, waiting for another
// copy of the program that holds the file, and the cache that keeps a long
// write's pages from the file until its commit.
#include <chrono>
#include <thread>

#include <sqlite3.h>

#include "store/CardDatabase.h"
#include "store/LockWait.h"

namespace dorvane {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Ending a transaction after a failed read or write must not hide why it
// failed: the failure noted before stays the thread's last outcome.
class KeptFailure {
public:
    explicit KeptFailure(const CardDatabase& database)
        : mDatabase(database), mFailure(database.GetLastFailure()) {}
    ~KeptFailure() {
        if (mFailure != StoreFailure::None) NoteStoreFailure(&mDatabase, mFailure);
    }

private:
    const CardDatabase& mDatabase;
    StoreFailure mFailure;
};

// Between two tries for a lock that a caller waits for longer.
constexpr auto kBusyRetryPause = std::chrono::milliseconds(10);

// One integer from a PRAGMA that answers with one row.
template <typename Int>
int PragmaInt(const CardDatabase* database, sqlite3* db, const char* sql, Int& value) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) value = static_cast<Int>(sqlite3_column_int64(s, 0));
    }
    sqlite3_finalize(s);
    NoteStoreResult(database, rc == SQLITE_ROW ? SQLITE_OK : rc == SQLITE_DONE ? SQLITE_ERROR : rc);
    return rc == SQLITE_ROW ? 0 : -1;
}

}  // namespace

int CardDatabase::GetDataVersion(std::int64_t& version) {
    Guard lock(mMutex);
    if (!mpDb) return -1;
    // Prepared once: the study model asks before every choice of a card.
    Statement s(this, PrepareCached("PRAGMA data_version"));
    if (s.Step("GetDataVersion") != 0 || s.IsAtEnd()) return -1;
    version = s.ColumnInt64(0);
    return 0;
}

int CardDatabase::GetTotalChanges(std::int64_t& changes) {
    Guard lock(mMutex);
    if (!mpDb) return -1;
    changes = sqlite3_total_changes64(mpDb);
    return 0;
}

int CardDatabase::GetPageCacheSize(int& size) {
    Guard lock(mMutex);
    if (!mpDb) return -1;
    return PragmaInt(this, mpDb, "PRAGMA cache_size", size);
}

int CardDatabase::SetPageCacheSize(int size) {
    Guard lock(mMutex);
    if (!mpDb) return -1;
    return ExecuteSql(wxString::Format("PRAGMA cache_size=%d", size));
}

std::int64_t CardDatabase::CacheKiB(int size) {
    Guard lock(mMutex);
    if (size <= 0) return -static_cast<std::int64_t>(size);
    int pageSize = 0;
    if (!mpDb || PragmaInt(this, mpDb, "PRAGMA page_size", pageSize) != 0) return 0;
    return static_cast<std::int64_t>(size) * pageSize / 1024;
}

CardDatabase::LargerPageCache::LargerPageCache(CardDatabase& database, int kib) : mDatabase(database) {
    Guard lock(database.mMutex);
    if (kib <= 0 || database.GetPageCacheSize(mPrevious) != 0 || database.CacheKiB(mPrevious) >= kib) return;
    mRaised = database.SetPageCacheSize(-kib) == 0;
}

CardDatabase::LargerPageCache::~LargerPageCache() {
    if (mRaised) mDatabase.SetPageCacheSize(mPrevious);
}

// ------------------------------------------------------------- transactions

int CardDatabase::BeginTransaction() {
    Guard lock(mMutex);
    if (!mpDb || !sqlite3_get_autocommit(mpDb)) return -1;
    return ExecuteSql("BEGIN IMMEDIATE");
}

int CardDatabase::CommitTransaction() {
    Guard lock(mMutex);
    if (!mpDb || sqlite3_get_autocommit(mpDb)) return -1;
    if (ExecuteSql("COMMIT") == 0) return 0;
    // Leave no transaction half open behind a failed commit.
    if (!sqlite3_get_autocommit(mpDb)) {
        KeptFailure kept(*this);
        ExecuteSql("ROLLBACK");
    }
    return -1;
}

int CardDatabase::RollbackTransaction() {
    Guard lock(mMutex);
    if (!mpDb || sqlite3_get_autocommit(mpDb)) return -1;
    KeptFailure kept(*this);
    return ExecuteSql("ROLLBACK");
}

int CardDatabase::ExecuteSqlWithoutWaiting(const char* sql) {
    Guard lock(mMutex);
    if (!mpDb) return -1;
    sqlite3_busy_timeout(mpDb, 0);
    const int result = ExecuteSql(sql);
    WaitForLocks(mpDb);
    return result;
}

int CardDatabase::RetryWhileBusy(const std::function<int()>& attempt, const std::function<bool()>& keepWaiting) {
    for (;;) {
        const int result = attempt();
        if (result == 0 || GetLastFailure() != StoreFailure::Busy || !keepWaiting()) return result;
        std::this_thread::sleep_for(kBusyRetryPause);
    }
}

int CardDatabase::BeginTransaction(const std::function<bool()>& keepWaiting) {
    return RetryWhileBusy(
        [this] {
            Guard lock(mMutex);
            if (!mpDb || !sqlite3_get_autocommit(mpDb)) return -1;
            return ExecuteSqlWithoutWaiting("BEGIN IMMEDIATE");
        },
        keepWaiting);
}

int CardDatabase::CommitTransaction(const std::function<bool()>& keepWaiting) {
    // A busy commit keeps the transaction open, so it can be tried again.
    const int result = RetryWhileBusy(
        [this] {
            Guard lock(mMutex);
            if (!mpDb || sqlite3_get_autocommit(mpDb)) return -1;
            return ExecuteSqlWithoutWaiting("COMMIT");
        },
        keepWaiting);
    if (result == 0) return 0;
    Guard lock(mMutex);
    if (mpDb && !sqlite3_get_autocommit(mpDb)) {
        KeptFailure kept(*this);
        ExecuteSql("ROLLBACK");
    }
    return -1;
}

CardDatabase::Transaction::Transaction(CardDatabase& database) : mDatabase(database) {
    mActive = mDatabase.BeginTransaction() == 0;
}

CardDatabase::Transaction::Transaction(CardDatabase& database, const std::function<bool()>& keepWaiting)
    : mDatabase(database) {
    mActive = mDatabase.BeginTransaction(keepWaiting) == 0;
}

CardDatabase::Transaction::~Transaction() {
    if (mActive) mDatabase.RollbackTransaction();
}

int CardDatabase::Transaction::Commit() {
    if (!mActive) return -1;
    mActive = false;
    return mDatabase.CommitTransaction();
}

int CardDatabase::Transaction::Commit(const std::function<bool()>& keepWaiting) {
    if (!mActive) return -1;
    mActive = false;
    return mDatabase.CommitTransaction(keepWaiting);
}

int CardDatabase::Transaction::Rollback() {
    if (!mActive) return -1;
    mActive = false;
    return mDatabase.RollbackTransaction();
}

CardDatabase::ReadTransaction::ReadTransaction(CardDatabase& database)
    : mDatabase(database), mLock(database.mMutex) {
    // Inside another transaction of this connection the lock alone keeps the
    // reads together: no other connection can commit while it is open.
    if (mDatabase.mpDb && sqlite3_get_autocommit(mDatabase.mpDb)) mBegun = mDatabase.ExecuteSql("BEGIN") == 0;
}

CardDatabase::ReadTransaction::~ReadTransaction() {
    if (!mBegun || !mDatabase.mpDb || sqlite3_get_autocommit(mDatabase.mpDb)) return;
    KeptFailure kept(mDatabase);
    if (mDatabase.ExecuteSql("COMMIT") != 0 && !sqlite3_get_autocommit(mDatabase.mpDb))
        mDatabase.ExecuteSql("ROLLBACK");
}

}  // namespace dorvane
