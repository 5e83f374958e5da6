#pragma once
// The one store of cards and categories: a SQLite connection, the schema of a
// new file, a cache of prepared statements keyed by their SQL text, and the
// operations built on them (Statement.h binds, steps and reads each query).
//
// Every operation returns 0 or -1 (results through out-parameters); cursors
// return a Statement or null. The store never shows or logs anything and
// never notifies its observers by itself.
//
// Threads: an import or export worker uses the store while the GUI thread may
// still read rows for a repaint. One recursive mutex serialises the
// connection: it is held for each whole operation and for each step or row
// read of a cursor, never for a cursor's whole life.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "store/FlashCard.h"
#include "store/Observer.h"
#include "store/Statement.h"
#include "store/StoreFailure.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dorvane {

class CardDatabase : public ObserverRegistry {
public:
    CardDatabase();
    ~CardDatabase() override;
    CardDatabase(const CardDatabase&) = delete;
    CardDatabase& operator=(const CardDatabase&) = delete;

    // Opens or creates the file; a new file receives the schema. -1 when the
    // file cannot be opened, the schema cannot be made or any statement
    // cannot be prepared (a Cards table lacking a column, no Categories
    // table); the store is then closed for good.
    int Open(const wxString& path);
    // Finalizes every statement and closes the connection.
    void Close();
    bool IsOpen() const;

    // Connection and statement cache. A failed prepare or index creation
    // closes the store for good: every statement is finalized first, and
    // every operation fails with -1 from then on. An index refused because
    // the file is damaged leaves the store open for reads.
    sqlite3_stmt* PrepareCached(const wxString& sql);
    sqlite3_stmt* PrepareCount(const wxString& where);
    sqlite3_stmt* PrepareCardSelect(const wxString& where);
    int CreateIndex(const wxString& columns);
    int ExecuteSql(const wxString& sql);
    wxString GetLastErrorText();
    int MarkStatementInUse(sqlite3_stmt* handle, bool inUse);

    // Why the calling thread's last operation on the store failed: Busy when
    // another copy of the program held the database beyond the wait (see
    // LockWait.h; StoreFailureText gives the words to show).
    StoreFailure GetLastFailure() const { return LastStoreFailure(this); }

    // True once SQLite has reported this store's file as damaged, on any
    // thread; it stays so for the life of the store. From then on nothing
    // writes to the file: every operation that would (a change, the start
    // or commit of a write transaction, ExecuteSql of a write, an index)
    // fails with -1 and notes StoreFailure::Damaged before SQLite is asked,
    // and the connection itself refuses writes as well. Reads go on, so
    // that what survives can still be shown and exported.
    bool IsKnownDamaged() const { return mDamaged.load(); }
    // True the first time it is called once the file is known damaged, so
    // that the user is told once; a failure text that told of it (see
    // StoreFailureText) has taken it already.
    bool TakeDamageNotice() const { return mDamaged.load() && !mDamageTold.exchange(true); }
    // The store's own calls note a damaged file through NoteStoreResult.
    void NoteDamage() const;
    // SQLite's quick check of the whole file: 0 when it finds nothing wrong;
    // -1 when the file is damaged (noted as such), already known damaged,
    // or cannot be checked. It reads every page (about 0.4 s for 500,000
    // cards) on a connection of its own, so other threads' reads go on: for
    // the start of a long write, not for every read.
    int CheckIntegrity();

    // A number that changes whenever another connection (another copy of the
    // program) has committed a change to the file since it was last read on
    // this connection; this connection's own changes leave it as it is.
    int GetDataVersion(std::int64_t& version);
    // The number of rows that this connection has inserted, updated or
    // deleted since it opened, on any thread; other connections' changes
    // leave it as it is. -1 when the store is closed.
    int GetTotalChanges(std::int64_t& changes);

    // The page cache's limit as SQLite's cache_size holds it: negative in
    // KiB, positive in pages. -1 when the store is closed.
    int GetPageCacheSize(int& size);
    int SetPageCacheSize(int size);
    // A limit as cache_size holds it, in KiB; 0 when it cannot be told.
    std::int64_t CacheKiB(int size);

    // Raises the page cache's limit to at least kib KiB for its life, then
    // puts the previous limit back, which frees the pages above it. For a
    // long read that visits table pages out of their order: a cache that
    // holds them reads each page from the file once; for a long write: a
    // cache that holds the changed pages keeps them from the file, and so
    // other copies of the program able to read it, until the commit.
    // A row of very long texts is written with the usual small cache (see
    // the card writes).
    class LargerPageCache {
    public:
        LargerPageCache(CardDatabase& database, int kib);
        ~LargerPageCache();
        LargerPageCache(const LargerPageCache&) = delete;
        LargerPageCache& operator=(const LargerPageCache&) = delete;

    private:
        CardDatabase& mDatabase;
        bool mRaised = false;
        int mPrevious = 0;
    };

    // Bulk work: BEGIN IMMEDIATE ... COMMIT. Begin fails while a transaction
    // is open already; a failed commit rolls back. The connection is shared,
    // so the lock is not held in between: other threads' reads still run and
    // see the uncommitted rows.
    int BeginTransaction();
    int CommitTransaction();
    int RollbackTransaction();

    // The same, waiting for another connection's lock as long as keepWaiting
    // says so instead of the usual few seconds. Between tries the store's
    // own lock is free, so another thread's reads go on meanwhile. A commit
    // that still finds the database busy when keepWaiting gives up rolls
    // back like any failed commit.
    int BeginTransaction(const std::function<bool()>& keepWaiting);
    int CommitTransaction(const std::function<bool()>& keepWaiting);

    // Begins on construction; rolls back on destruction unless committed.
    class Transaction {
    public:
        explicit Transaction(CardDatabase& database);
        // Begins once the write lock is free or keepWaiting gives up.
        Transaction(CardDatabase& database, const std::function<bool()>& keepWaiting);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // True when the transaction began and is neither committed nor
        // rolled back.
        bool IsActive() const { return mActive; }
        int Commit();
        int Commit(const std::function<bool()>& keepWaiting);
        int Rollback();

    private:
        CardDatabase& mDatabase;
        bool mActive = false;
    };

    // One consistent view for a short group of reads (counts that must agree
    // with one another). It holds the store's lock for its life, so no other
    // thread's statement runs in between, and, when no transaction is open,
    // a deferred (read) transaction of its own, so no other connection's
    // commit lands in between either. Other threads wait for it: keep it
    // short.
    class ReadTransaction {
    public:
        explicit ReadTransaction(CardDatabase& database);
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;

    private:
        CardDatabase& mDatabase;
        std::unique_lock<std::recursive_mutex> mLock;
        bool mBegun = false;
    };

    // Card writes. The forms that take the card to keep let go of its texts
    // once they are bound, so that a very long side is not held twice while
    // SQLite writes it; the card's texts are empty afterwards. A card with a
    // very long text is written with SQLite's usual page cache, whatever
    // LargerPageCache has raised it to: SQLite holds such a row several times
    // over while it writes it.
    int InsertFlashCard(const FlashCard& card);
    int InsertFlashCard(FlashCard&& card);
    // 0 also when no row has the card's id.
    int UpdateFlashCard(const FlashCard& card);
    int UpdateFlashCard(FlashCard&& card);
    int CardDeleteByRowId(std::int64_t rowId);
    int DeleteFlashCard(const CardId& id);
    int DeleteAllFlashCards();
    int UpdateFlashCardCategory(std::int32_t oldId, std::int32_t newId);

    // Card reads; each empties the list first. An empty list with 0 means no
    // such card.
    int ReadFlashCardByRowId(FlashCardList& list, std::int64_t rowId);
    int ReadFlashCardById(FlashCardList& list, const CardId& id);
    int ReadFlashCardsByFrontBack(FlashCardList& list, const wxString& front, const wxString& back);
    // The same, letting go of the texts once they are bound (see the card
    // writes); they are empty afterwards.
    int ReadFlashCardsByFrontBack(FlashCardList& list, wxString&& front, wxString&& back);
    int ReadNewCardForward(std::int32_t category, FlashCardList& list);
    int ReadNewCardReverse(std::int32_t category, FlashCardList& list);
    int ReadEarlyReviewCardForward(std::int32_t category, FlashCardList& list);
    int ReadEarlyReviewCardReverse(std::int32_t category, FlashCardList& list);
    // The largest of 0 and the highest forward and reverse ERC of the
    // category's introduced cards; out untouched on failure.
    int SelectMaxErc(std::int32_t& out, std::int32_t category);

    // Cursors: the caller steps the Statement, reads each row with
    // ReadFlashCardRow and lets it go. Null when the store is closed or a
    // bind fails. A cutoff is compared with the stored next review seconds.
    std::unique_ptr<Statement> SelectAll();
    std::unique_ptr<Statement> SelectAllSortByCategoryAndIntroductionOrder();
    std::unique_ptr<Statement> SelectReadySortByNextReview(std::int32_t category, const wxDateTime& cutoff);
    std::unique_ptr<Statement> SelectRReadySortByRNextReview(std::int32_t category, const wxDateTime& cutoff);
    // The same rows in the same order, reading only what the choice of the
    // next card weighs: 0 ROWID, 1 LastReview (ColumnTime), 2 ReviewInterval
    // of the direction. The winner is then read whole by its ROWID.
    std::unique_ptr<Statement> SelectReadyScheduleSortByNextReview(std::int32_t category, const wxDateTime& cutoff);
    std::unique_ptr<Statement> SelectRReadyScheduleSortByRNextReview(std::int32_t category,
                                                                     const wxDateTime& cutoff);

    // Counts: 0 with the count in out, or -1 with out untouched.
    int SelectCardIdCount(std::int32_t& out, const CardId& id);
    int SelectCategoryIdCount(std::int32_t& out, std::int32_t category);
    int SelectReadyCountForward(std::int32_t& out, std::int32_t category, const wxDateTime& cutoff);
    int SelectReadyCountReverse(std::int32_t& out, std::int32_t category, const wxDateTime& cutoff);
    int CountIntroducedForward(std::int32_t& out, std::int32_t category);
    int CountIntroducedReverse(std::int32_t& out, std::int32_t category);
    int CountIncludedForward(std::int32_t& out, std::int32_t category);
    int CountIncludedReverse(std::int32_t& out, std::int32_t category);
    int CountAllCards(std::int32_t& out);
    // -1 (out untouched) also for a category without cards.
    int SelectMaxIntroductionOrder(std::int32_t& out, std::int32_t category);
    // True when the store has no card or cannot count them.
    bool IsEmpty();

    // ROWID lists for the card list; they append to the vector. The order is
    // one of "IntroductionOrder", "Front" and "Back"; any other text fails.
    int ReadRowIdsByCategory(std::vector<std::int64_t>& rowIds, std::int32_t category, const wxString& order);
    // Cards of every category whose Front, Back, Author, Chapter or Notes
    // contain the text ("%" and "_" act as wildcards; ASCII letters match
    // without regard to case).
    int SearchRowIds(std::vector<std::int64_t>& rowIds, const wxString& text, const wxString& order);

    // Categories.
    int ReadAllCategories(CategoryList& list);
    int ReadCategoryById(std::int32_t id, CategoryList& list);
    int ReadCategoryByName(const wxString& name, CategoryList& list);
    // Takes the lowest free id, moves cards that still carry it to no
    // category, then inserts; -1 also when the name exists.
    int CategoryInsert(const wxString& name);
    int UpdateCategory(const CategoryRecord& record);
    // Refuses (-1) a category that holds a card.
    int DeleteCategory(std::int32_t id);

private:
    friend class Statement;
    struct FixedStatement;
    static const std::vector<FixedStatement>& FixedStatements();

    int FindFreeCategoryId(std::int32_t& id);
    int ReadFlashCardRowsBindInt(sqlite3_stmt* handle, std::int32_t value, FlashCardList& list, bool all,
                                 const wxString& label);
    int SelectInt(sqlite3_stmt* handle, std::int32_t& out, const wxString& label);
    int SelectIntBindInt(sqlite3_stmt* handle, std::int32_t& out, std::int32_t value, const wxString& label);
    int RunWrite(Statement& statement, const wxString& label);
    int InsertCard(const FlashCard& card, FlashCard* release);
    int UpdateCard(const FlashCard& card, FlashCard* release);
    // One SQL text run without waiting for another connection's lock.
    int ExecuteSqlWithoutWaiting(const char* sql);
    // Tries attempt until it fails for another reason than a busy database
    // or keepWaiting gives up, the store's lock free between tries.
    int RetryWhileBusy(const std::function<int()>& attempt, const std::function<bool()>& keepWaiting);
    std::unique_ptr<Statement> Cursor(sqlite3_stmt* handle);
    std::unique_ptr<Statement> CursorBindIntTime(sqlite3_stmt* handle, std::int32_t category,
                                                 const wxDateTime& cutoff);
    int ReadRowIds(const std::string& sqlFormat, std::vector<std::int64_t>& rowIds, const wxString* text,
                   std::int32_t category, const wxString& order);
    int PrepareFixedStatements();
    // Finalizes every statement, forgets every handle and closes the
    // connection.
    void CloseConnection();
    // True, with Damaged noted, when the file is known damaged and running
    // the statement would write to it. Called under the store's lock right
    // before every statement runs.
    bool RefusesWrite(sqlite3_stmt* statement);
    // Makes the connection refuse writes of its own accord; under the
    // store's lock.
    void ForbidWrites() const;

    // SQLite's own page cache limit (KiB, as cache_size holds it).
    static constexpr int kUsualCacheSize = -2000;

    mutable std::recursive_mutex mMutex;
    mutable std::atomic<bool> mDamaged{false};
    mutable std::atomic<bool> mDamageTold{false};
    // The connection refuses writes (guarded by mMutex).
    mutable bool mWritesForbidden = false;
    sqlite3* mpDb = nullptr;
    bool mOpenCalled = false;
    // Bumped whenever the statements are finalized, so a Statement that
    // outlives its prepared statement stops using it.
    std::uint64_t mGeneration = 1;

    sqlite3_stmt* mpInsertFlashCardStmt = nullptr;
    sqlite3_stmt* mpUpdateFlashCardStmt = nullptr;
    sqlite3_stmt* mpCardDeleteByRowIdStmt = nullptr;
    sqlite3_stmt* mpDeleteFlashCardStmt = nullptr;
    sqlite3_stmt* mpDeleteAllFlashCardsStmt = nullptr;
    sqlite3_stmt* mpUpdateFlashCardCategoryStmt = nullptr;
    sqlite3_stmt* mpReadFlashCardByRowIdStmt = nullptr;
    sqlite3_stmt* mpReadFlashCardByIdStmt = nullptr;
    sqlite3_stmt* mpReadFlashCardsByFrontBackStmt = nullptr;
    sqlite3_stmt* mpReadNewCardForwardStmt = nullptr;
    sqlite3_stmt* mpReadNewCardReverseStmt = nullptr;
    sqlite3_stmt* mpReadEarlyReviewCardForwardStmt = nullptr;
    sqlite3_stmt* mpReadEarlyReviewCardReverseStmt = nullptr;
    sqlite3_stmt* mpSelectMaxErcForwardStmt = nullptr;
    sqlite3_stmt* mpSelectMaxErcReverseStmt = nullptr;
    sqlite3_stmt* mpSelectAllStmt = nullptr;
    sqlite3_stmt* mpSelectAllSortByCategoryAndIntroductionOrderStmt = nullptr;
    sqlite3_stmt* mpSelectReadySortByNextReviewStmt = nullptr;
    sqlite3_stmt* mpSelectRReadySortByRNextReviewStmt = nullptr;
    sqlite3_stmt* mpSelectReadyScheduleSortByNextReviewStmt = nullptr;
    sqlite3_stmt* mpSelectRReadyScheduleSortByRNextReviewStmt = nullptr;
    sqlite3_stmt* mpSelectCardIdCountStmt = nullptr;
    sqlite3_stmt* mpSelectCategoryIdCountStmt = nullptr;
    sqlite3_stmt* mpSelectReadyCountForwardStmt = nullptr;
    sqlite3_stmt* mpSelectReadyCountReverseStmt = nullptr;
    sqlite3_stmt* mpCountIntroducedForwardStmt = nullptr;
    sqlite3_stmt* mpCountIntroducedReverseStmt = nullptr;
    sqlite3_stmt* mpCountIncludedForwardStmt = nullptr;
    sqlite3_stmt* mpCountIncludedReverseStmt = nullptr;
    sqlite3_stmt* mpCountAllCardsStmt = nullptr;
    sqlite3_stmt* mpSelectMaxIntroductionOrderStmt = nullptr;
    sqlite3_stmt* mpReadAllCategoriesStmt = nullptr;
    sqlite3_stmt* mpReadCategoryByIdStmt = nullptr;
    sqlite3_stmt* mpReadCategoryByNameStmt = nullptr;
    sqlite3_stmt* mpCategoryInsertStmt = nullptr;
    sqlite3_stmt* mpUpdateCategoryStmt = nullptr;
    sqlite3_stmt* mpDeleteCategoryStmt = nullptr;

    std::map<std::string, sqlite3_stmt*> mCache;
    std::set<sqlite3_stmt*> mInUse;
};

}  // namespace dorvane
