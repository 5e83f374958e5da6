// Another copy of the program holding the database: failures that say so,
// writers that wait for it, and the data version that shows its commits.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

const wxString kInUse = "The database is in use by another program.";

class StoreBusyTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    }
    // The other connection stands for another copy of the program.
    CardDatabase other;
};

TEST_F(StoreBusyTest, OperationsThatMeetAnotherCopysLockFailAsBusy) {
    Insert(MakeCard("stored"));
    // Fail at once instead of after the usual wait.
    ASSERT_EQ(db.ExecuteSql("PRAGMA busy_timeout=0"), 0);
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    struct Case {
        const char* name;
        std::function<int()> operation;
    };
    const Case cases[] = {
        {"count", [&] { std::int32_t n = 0; return db.CountAllCards(n); }},
        {"categories", [&] { CategoryList list; return db.ReadAllCategories(list); }},
        {"insert", [&] { return db.InsertFlashCard(MakeCard("new")); }},
        {"sql", [&] { return db.ExecuteSql("DELETE FROM Cards"); }},
        {"transaction", [&] { return db.BeginTransaction(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.operation(), -1);
        EXPECT_EQ(db.GetLastFailure(), StoreFailure::Busy);
        EXPECT_EQ(StoreFailureText(&db, "Unknown error."), "Unknown error.\n" + kInUse);
        EXPECT_EQ(StoreFailureText(&db, ""), kInUse);
    }
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    std::int32_t n = 0;
    EXPECT_EQ(db.CountAllCards(n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::None);
    EXPECT_EQ(StoreFailureText(&db, "Unknown error."), "Unknown error.");
}

TEST_F(StoreBusyTest, OtherFailuresAreNotTakenForBusy) {
    EXPECT_EQ(db.ExecuteSql("SELECT * FROM NoSuchTable"), -1);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Other);
    EXPECT_EQ(StoreFailureText(&db, "Unknown error."), "Unknown error.");
    // A statement that is in use already fails without SQLite saying why.
    auto cursor = db.SelectAll();
    ASSERT_TRUE(cursor);
    auto second = db.SelectAll();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Step("second"), -1);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Other);
}

// Each thread has its own record: the GUI thread's reads do not hide the
// worker's busy failure.
TEST_F(StoreBusyTest, EachThreadKeepsItsOwnFailure) {
    ASSERT_EQ(db.ExecuteSql("PRAGMA busy_timeout=0"), 0);
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    std::int32_t n = 0;
    ASSERT_EQ(db.CountAllCards(n), -1);
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    std::thread reader([&] {
        std::int32_t count = 0;
        EXPECT_EQ(db.CountAllCards(count), 0);
        EXPECT_EQ(db.GetLastFailure(), StoreFailure::None);
    });
    reader.join();
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Busy);
    // And one store's record says nothing about another's.
    EXPECT_EQ(other.GetLastFailure(), StoreFailure::None);
}

// The start-up of the main window shows the failed Open in these words.
// Ending a transaction after a busy failure keeps the failure for the
// message that follows.
TEST_F(StoreBusyTest, EndingATransactionKeepsTheBusyFailure) {
    Insert(MakeCard("stored"));
    ASSERT_EQ(db.ExecuteSql("PRAGMA busy_timeout=0"), 0);
    {
        CardDatabase::ReadTransaction reads(db);
        ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
        std::int32_t n = 0;
        EXPECT_EQ(db.CountAllCards(n), -1);
    }
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Busy) << "read transaction";
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    {
        CardDatabase::Transaction writes(db);
        ASSERT_EQ(other.ExecuteSql("BEGIN"), 0);
        std::int32_t n = 0;
        ASSERT_EQ(other.CountAllCards(n), 0);  // a reader the commit must wait for
        ASSERT_EQ(db.InsertFlashCard(MakeCard("new")), 0);
        EXPECT_EQ(writes.Commit(), -1);
    }
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Busy) << "rolled back commit";
    ASSERT_EQ(other.ExecuteSql("COMMIT"), 0);
    {
        CardDatabase::Transaction writes(db);
        EXPECT_EQ(db.ExecuteSql("CREATE TABLE Spare (x)"), 0);
    }
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::None) << "a rollback after success is no failure";
}

TEST_F(StoreBusyTest, OpenThatMeetsAnotherCopysLockSaysSo) {
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    CardDatabase third;
    EXPECT_EQ(third.Open(wxString::FromUTF8(path)), -1);  // after the usual wait
    EXPECT_EQ(StoreFailureText(&third, "Unable to create database file."),
              "Unable to create database file.\n" + kInUse);
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
}

TEST_F(StoreBusyTest, WriterWaitsForTheLockAsLongAsItIsAllowedTo) {
    ASSERT_EQ(other.BeginTransaction(), 0);
    int tries = 0;
    EXPECT_EQ(db.BeginTransaction([&] { return ++tries < 3; }), -1);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Busy);

    // Released while the writer waits: it begins then.
    tries = 0;
    EXPECT_EQ(db.BeginTransaction([&] {
                  if (++tries == 2) other.RollbackTransaction();
                  return tries < 100;
              }),
              0);
    EXPECT_EQ(tries, 2);
    Insert(MakeCard("written"));
    EXPECT_EQ(db.CommitTransaction(), 0);
}

// A reader of the other copy holds the file while the commit waits; the
// transaction stays open and commits once the reader is done.
TEST_F(StoreBusyTest, CommitWaitsForAnotherCopysReader) {
    for (int i = 0; i < 3; ++i) Insert(MakeCard(wxString::Format("card %d", i)));
    auto cursor = other.SelectAll();
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->Step("SelectAll"), 0);  // holds a read lock while it lives
    ASSERT_EQ(db.BeginTransaction(), 0);
    Insert(MakeCard("new"));
    int tries = 0;
    EXPECT_EQ(db.CommitTransaction([&] {
                  if (++tries == 2) cursor.reset();
                  return tries < 100;
              }),
              0);
    EXPECT_EQ(tries, 2);
    std::int32_t n = 0;
    ASSERT_EQ(other.CountAllCards(n), 0);
    EXPECT_EQ(n, 4);

    // A reader that stays: the commit gives up, rolls back and says busy.
    cursor = other.SelectAll();
    ASSERT_EQ(cursor->Step("SelectAll"), 0);
    ASSERT_EQ(db.BeginTransaction(), 0);
    Insert(MakeCard("lost"));
    tries = 0;
    EXPECT_EQ(db.CommitTransaction([&] { return ++tries < 3; }), -1);
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::Busy);
    cursor.reset();
    ASSERT_EQ(other.CountAllCards(n), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(db.BeginTransaction(), 0);  // nothing was left open
    EXPECT_EQ(db.RollbackTransaction(), 0);
}

// Between tries the store's own lock is free: the GUI thread still reads.
TEST_F(StoreBusyTest, OtherThreadsReadWhileAWriterWaits) {
    Insert(MakeCard("stored"));
    ASSERT_EQ(other.BeginTransaction(), 0);
    std::atomic<bool> keepWaiting{true};
    auto writer = std::async(std::launch::async, [&] { return db.BeginTransaction([&] { return keepWaiting.load(); }); });
    auto read = std::async(std::launch::async, [&] {
        std::int32_t n = 0;
        return db.CountAllCards(n) == 0 ? n : -1;
    });
    const bool readWhileWaiting = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    keepWaiting = false;  // also ends a read that the writer would block
    EXPECT_TRUE(readWhileWaiting);
    EXPECT_EQ(read.get(), 1);
    EXPECT_EQ(writer.get(), -1);
    ASSERT_EQ(other.RollbackTransaction(), 0);
}

TEST_F(StoreBusyTest, DataVersionShowsOnlyOtherConnectionsCommits) {
    std::int64_t first = 0, now = 0;
    ASSERT_EQ(db.GetDataVersion(first), 0);
    Insert(MakeCard("own"));
    ASSERT_EQ(db.GetDataVersion(now), 0);
    EXPECT_EQ(now, first);
    ASSERT_EQ(other.InsertFlashCard(MakeCard("another copy's")), 0);
    ASSERT_EQ(db.GetDataVersion(now), 0);
    EXPECT_NE(now, first);
    // Also seen from within a transaction begun after that commit.
    ASSERT_EQ(db.GetDataVersion(first), 0);
    ASSERT_EQ(other.InsertFlashCard(MakeCard("and another")), 0);
    ASSERT_EQ(db.BeginTransaction(), 0);
    ASSERT_EQ(db.GetDataVersion(now), 0);
    EXPECT_NE(now, first);
    ASSERT_EQ(db.RollbackTransaction(), 0);

    CardDatabase closed;
    EXPECT_EQ(closed.GetDataVersion(now), -1);
}

}  // namespace
