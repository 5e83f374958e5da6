// A group of reads that must agree with one another while another connection
// or another thread writes.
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

std::int32_t CountCards(CardDatabase& db) {
    std::int32_t n = -1;
    EXPECT_EQ(db.CountAllCards(n), 0);
    return n;
}

}  // namespace

TEST_F(StoreTest, ReadTransactionKeepsAnotherConnectionsCommitOut) {
    Insert(MakeCard("a"));
    CardDatabase other;
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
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
    EXPECT_EQ(CountCards(db), written.load());
}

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

TEST(ReadTransaction, ClosedStoreReadsFailWithoutHarm) {
    CardDatabase closed;
    CardDatabase::ReadTransaction reads(closed);
    std::int32_t n = 7;
    EXPECT_EQ(closed.CountAllCards(n), -1);
    EXPECT_EQ(n, 7);
}
