// Bulk work in transactions, and the store shared by a worker thread and the
// thread that repaints the card list.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "store/CardDatabase.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// Starts n at -1 so a failed CountAllCards that leaves n unwritten shows up as a wrong count;
// EXPECT_EQ records the failure without aborting, so callers still get a value to compare.
std::int32_t CountCards(CardDatabase& db) {
    std::int32_t n = -1;
    EXPECT_EQ(db.CountAllCards(n), 0);
    return n;
}

}  // namespace

// Covers all three ways a transaction ends: an explicit commit, destruction without a commit (a
// rollback), and an explicit Rollback. The count goes 1, then 2 inside the second block, then back
// to 1 twice.
TEST_F(StoreTest, TransactionCommitsOrRollsBack) {
    {
        CardDatabase::Transaction transaction(db);
        ASSERT_TRUE(transaction.IsActive());
        Insert(MakeCard("kept"));
        EXPECT_EQ(transaction.Commit(), 0);
        EXPECT_FALSE(transaction.IsActive());
        // Once a transaction has ended, a second Commit is expected to fail with -1 rather than
        // start or end anything.
        EXPECT_EQ(transaction.Commit(), -1);
    }
    {
        CardDatabase::Transaction transaction(db);
        ASSERT_TRUE(transaction.IsActive());
        Insert(MakeCard("dropped on destruction"));
        // Two rows: the one committed above plus this uncommitted insert, read on the same
        // connection.
        EXPECT_EQ(CountCards(db), 2);  // visible inside the transaction
    }
    EXPECT_EQ(CountCards(db), 1);
    {
        CardDatabase::Transaction transaction(db);
        Insert(MakeCard("rolled back"));
        EXPECT_EQ(transaction.Rollback(), 0);
        EXPECT_FALSE(transaction.IsActive());
    }
    EXPECT_EQ(CountCards(db), 1);
    // What was committed is in the file for another connection too.
    CardDatabase other;
    // A separate connection on the fixture's file path shows that the commit reached the file, not
    // just db's own view.
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    EXPECT_EQ(CountCards(other), 1);
}

// Only one write transaction may be open per database object. A Transaction built while another is
// active stays inactive, and its failed Commit must not end the outer one.
TEST_F(StoreTest, OnlyOneTransactionAtATime) {
    CardDatabase::Transaction outer(db);
    ASSERT_TRUE(outer.IsActive());
    CardDatabase::Transaction inner(db);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(db.BeginTransaction(), -1);
    Insert(MakeCard("a"));
    EXPECT_EQ(inner.Commit(), -1);
    EXPECT_EQ(outer.Commit(), 0);
    // After the outer commit nothing is open, so raw commit and rollback calls both report -1.
    EXPECT_EQ(db.CommitTransaction(), -1);   // none open
    EXPECT_EQ(db.RollbackTransaction(), -1);
    EXPECT_EQ(CountCards(db), 1);
}

// Table C's row points at P id 5, which does not exist. Because the key is DEFERRABLE INITIALLY
// DEFERRED, SQLite checks it only at COMMIT, so the commit fails. The card inserted in the same
// transaction must vanish too (count 0), and no transaction state may linger.
TEST_F(StoreTest, FailedCommitLeavesNoTransactionOpen) {
    // A deferred foreign-key violation makes COMMIT itself fail.
    ASSERT_EQ(db.ExecuteSql("PRAGMA foreign_keys=ON"), 0);
    ASSERT_EQ(db.ExecuteSql("CREATE TABLE P(id INTEGER PRIMARY KEY)"), 0);
    ASSERT_EQ(db.ExecuteSql("CREATE TABLE C(p INTEGER REFERENCES P(id) DEFERRABLE INITIALLY DEFERRED)"), 0);
    CardDatabase::Transaction transaction(db);
    ASSERT_TRUE(transaction.IsActive());
    Insert(MakeCard("lost with the transaction"));
    ASSERT_EQ(db.ExecuteSql("INSERT INTO C VALUES (5)"), 0);
    EXPECT_EQ(transaction.Commit(), -1);
    EXPECT_EQ(CountCards(db), 0);
    // A new transaction can begin.
    CardDatabase::Transaction next(db);
    EXPECT_TRUE(next.IsActive());
}

// db holds a write transaction while other tries to insert into the same file. The expectation is
// that the insert waits and then succeeds, rather than failing with a busy error.
TEST_F(StoreTest, SecondConnectionWaitsForTheFirstToCommit) {
    CardDatabase other;
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    CardDatabase::Transaction transaction(db);
    ASSERT_TRUE(transaction.IsActive());
    Insert(MakeCard("first"));

    std::promise<void> started;
    auto result = std::async(std::launch::async, [&] {
        started.set_value();
        return other.InsertFlashCard(MakeCard("second"));  // blocks on the file lock
    });
    // The promise guarantees the async task has started before the sleep. If it reaches the lock
    // only after the commit, the insert just succeeds, and the expectations hold either way.
    started.get_future().wait();
    // Let the other connection meet the lock before it is released.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(transaction.Commit(), 0);
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(CountCards(db), 2);
}

// The worker and this thread share the one db object. The 200 existing cards have orders 0 to 199,
// and imports get 200 to 1699, all inside one uncommitted transaction while reads run.
TEST_F(StoreTest, WorkerWritesInATransactionWhileAnotherThreadReadsRows) {
    // Cards whose Back is derived from the Front, so a torn read shows.
    const int existing = 200;
    for (int i = 0; i < existing; ++i)
        Insert(MakeCard(wxString::Format("old %d", i), wxString::Format("old %d back", i), 0, i));

    const int imported = 1500;
    std::atomic<bool> done{false};
    std::atomic<int> workerFailures{0};
    std::thread worker([&] {
        CardDatabase::Transaction transaction(db);
        if (!transaction.IsActive()) ++workerFailures;
        for (int i = 0; i < imported; ++i) {
            FlashCard card = MakeCard(wxString::Format("new %d", i), wxString::Format("new %d back", i), 0,
                                      existing + i);
            if (db.InsertFlashCard(card) != 0) ++workerFailures;
            // On every 100th insert the worker checks that its own uncommitted row reads back and
            // that the maximum order is the latest one, e.g. i=300 gives 500.
            if (i % 100 == 0) {
                FlashCardList list;
                if (db.ReadFlashCardById(list, card.CardId) != 0 || list.size() != 1 ||
                    list.front().Front != card.Front)
                    ++workerFailures;
                std::int32_t order = -1;
                if (db.SelectMaxIntroductionOrder(order, 0) != 0 || order != existing + i) ++workerFailures;
            }
        }
        if (transaction.Commit() != 0) ++workerFailures;
        // Set only after the commit, so the reader's final rounds see the committed total.
        done = true;
    });

    int readerFailures = 0;
    int rounds = 0;
    std::size_t lastSize = 0;
    // Runs at least three rounds even if the worker finishes before the loop starts.
    while (!done || rounds < 3) {
        ++rounds;
        std::vector<std::int64_t> rowIds;
        if (db.ReadRowIdsByCategory(rowIds, 0, "IntroductionOrder") != 0) ++readerFailures;
        // The row-id count may grow but must never shrink between rounds or fall below the 200
        // pre-existing rows.
        if (rowIds.size() < lastSize || rowIds.size() < std::size_t(existing)) ++readerFailures;
        lastSize = rowIds.size();
        // Samples every 37th row to keep each round short. A Back that does not match Front plus "
        // back" means a row was read half-written.
        for (std::size_t k = 0; k < rowIds.size(); k += 37) {
            FlashCardList list;
            if (db.ReadFlashCardByRowId(list, rowIds[k]) != 0 || list.size() != 1 ||
                list.front().Back != list.front().Front + " back")
                ++readerFailures;
        }
        // A cursor stepped a little at a time, as a repaint would.
        auto cursor = db.SelectAllSortByCategoryAndIntroductionOrder();
        if (!cursor) {
            ++readerFailures;
            // No cursor means no rows to step, so the round ends and the loop condition is checked
            // again.
            continue;
        }
        // Imports start at order 200, so the first 50 sorted rows must carry orders 0 to 49,
        // whatever the worker has added.
        for (int row = 0; row < 50; ++row) {
            if (cursor->Step("SelectAllSortByCategoryAndIntroductionOrder") != 0) {
                ++readerFailures;
                break;
            }
            if (cursor->IsAtEnd()) break;
            FlashCard card;
            if (ReadFlashCardRow(*cursor, card) != 0 || card.Back != card.Front + " back" ||
                card.IntroductionOrder != row)
                ++readerFailures;
        }
    }
    // Joined before the checks so the worker's counters and commit are final.
    worker.join();
    EXPECT_EQ(workerFailures, 0);
    EXPECT_EQ(readerFailures, 0);
    // 200 existing plus 1500 imported gives 1700.
    EXPECT_EQ(CountCards(db), existing + imported);
    std::vector<std::int64_t> rowIds;
    ASSERT_EQ(db.ReadRowIdsByCategory(rowIds, 0, "IntroductionOrder"), 0);
    EXPECT_EQ(rowIds.size(), std::size_t(existing + imported));
}

// Each thread opens its own cursor on the shared db and reads it to the end ten times: 300 cards
// times 10 rounds gives 3000.
TEST_F(StoreTest, TwoThreadsStepTheirOwnCursorsAtOnce) {
    for (int i = 0; i < 300; ++i) Insert(MakeCard(wxString::Format("c %d", i), wxString::Format("c %d back", i), 0, i));
    auto readAll = [this](bool sorted) {
        int rows = 0, bad = 0;
        for (int round = 0; round < 10; ++round) {
            auto cursor = sorted ? db.SelectAllSortByCategoryAndIntroductionOrder() : db.SelectAll();
            if (!cursor) return -1;
            for (;;) {
                if (cursor->Step("cursor") != 0) return -1;
                if (cursor->IsAtEnd()) break;
                FlashCard card;
                if (ReadFlashCardRow(*cursor, card) != 0 || card.Back != card.Front + " back") ++bad;
                ++rows;
            }
        }
        // A step failure returns -1 and bad rows return minus their number, so any problem differs
        // from the expected 3000.
        return bad ? -bad : rows;
    };
    auto a = std::async(std::launch::async, readAll, true);
    auto b = std::async(std::launch::async, readAll, false);
    EXPECT_EQ(a.get(), 3000);
    EXPECT_EQ(b.get(), 3000);
}

// A group of reads that must agree with one another while another connection
// or another thread writes.
TEST_F(StoreTest, ReadTransactionKeepsAnotherConnectionsCommitOut) {
    // While a ReadTransaction is open on db, another connection's insert must wait, so both counts
    // inside the block stay at 1.
    Insert(MakeCard("a"));
    CardDatabase other;
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    // Declared outside the block because a std::async future blocks in its destructor. A local
    // future would wait for an insert that waits for the read transaction to end.
    std::future<int> write;
    {
        CardDatabase::ReadTransaction reads(db);
        EXPECT_EQ(CountCards(db), 1);
        write = std::async(std::launch::async, [&] { return other.InsertFlashCard(MakeCard("b")); });
        // Time for the other connection to try its commit; it must wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(CountCards(db), 1);
    }
    EXPECT_EQ(write.get(), 0);  // it went in once the reads were done
    EXPECT_EQ(CountCards(db), 2);
}

// A worker keeps inserting on the same connection inside a write transaction. An open
// ReadTransaction must hold it off, so two counts taken 100 ms apart agree.
TEST_F(StoreTest, ReadTransactionKeepsAWorkerOnTheSameConnectionOut) {
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread worker([&] {
        CardDatabase::Transaction transaction(db);
        while (!stop) {
            if (db.InsertFlashCard(MakeCard(wxString::Format("w %d", written.load()))) == 0) ++written;
        }
        transaction.Commit();
    });
    while (written < 10) std::this_thread::yield();
    {
        CardDatabase::ReadTransaction reads(db);
        const std::int32_t first = CountCards(db);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(CountCards(db), first);
    }
    while (written < 20) std::this_thread::yield();  // the worker goes on afterwards
    stop = true;
    worker.join();
    // Every counted insert is committed by the worker, so the final count equals written.
    EXPECT_EQ(CountCards(db), written.load());
}

// A ReadTransaction nested in an open write transaction must leave it active and see its
// uncommitted row. One made with nothing open must end fully, so that a new write transaction can
// begin.
TEST_F(StoreTest, ReadTransactionInsideAnOpenTransactionLeavesItOpen) {
    CardDatabase::Transaction transaction(db);
    ASSERT_TRUE(transaction.IsActive());
    Insert(MakeCard("uncommitted"));
    {
        CardDatabase::ReadTransaction reads(db);
        EXPECT_EQ(CountCards(db), 1);
    }
    EXPECT_TRUE(transaction.IsActive());
    EXPECT_EQ(transaction.Commit(), 0);
    EXPECT_EQ(CountCards(db), 1);
    // And a read transaction of its own ends with it: a write transaction can begin.
    { CardDatabase::ReadTransaction reads(db); }
    CardDatabase::Transaction next(db);
    EXPECT_TRUE(next.IsActive());
}

// On a store that was never opened, constructing a ReadTransaction must not crash, and the read is
// expected to fail without touching n.
TEST(ReadTransaction, ClosedStoreReadsFailWithoutHarm) {
    CardDatabase closed;
    CardDatabase::ReadTransaction reads(closed);
    std::int32_t n = 7;
    EXPECT_EQ(closed.CountAllCards(n), -1);
    EXPECT_EQ(n, 7);
}
