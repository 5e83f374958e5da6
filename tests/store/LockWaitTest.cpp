// Waiting for another program's lock: a thread with a budget waits no
// longer than the budget in all, across however many statements, until it
// is renewed; a thread without one waits for each statement anew.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "store/CardDatabase.h"
#include "store/LockWait.h"
#include "store/StoreFailure.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;
using std::chrono::milliseconds;

namespace {

// Time that passes only by the budget's own pauses, so that what is waited
// can be told exactly, however fast or slow the machine.
struct FakeTime {
    LockWaitBudget::TimePoint now{};
    milliseconds paused{0};
    int pauses = 0;
    // Runs before each pause with the number of pauses so far.
    std::function<void(int)> onPause;

    LockWaitBudget::ReadClock Clock() {
        return [this] { return now; };
    }
    LockWaitBudget::Pause Pause() {
        return [this](milliseconds time) {
            if (onPause) onPause(pauses);
            ++pauses;
            paused += time;
            now += time;
        };
    }
    void Reset() {
        paused = milliseconds(0);
        pauses = 0;
    }
};

class LockWaitTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Insert(MakeCard("stored"));
        ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    }
    // Another program's lock that keeps readers out too.
    void LockOut() { ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0); }
    void LetGo() { ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0); }

    int Count() {
        std::int32_t n = 0;
        return db.CountAllCards(n);
    }

    CardDatabase other;
    FakeTime time;
};

TEST_F(LockWaitTest, ACommandsStatementsShareOneWait) {
    const milliseconds total(5000);
    LockWaitBudget budget(total, time.Clock(), time.Pause());
    LockOut();
    const struct {
        const char* what;
        std::function<int()> statement;
    } statements[] = {
        {"a count", [&] { return Count(); }},
        {"a list of categories", [&] { CategoryList list; return db.ReadAllCategories(list); }},
        {"a card written", [&] { return db.InsertFlashCard(MakeCard("new")); }},
    };
    // The first statement to meet the lock waits the whole budget; every
    // later one fails at once.
    bool first = true;
    for (const auto& s : statements) {
        SCOPED_TRACE(s.what);
        time.Reset();
        EXPECT_EQ(s.statement(), -1);
        EXPECT_EQ(db.GetLastFailure(), StoreFailure::Busy);
        if (first) {
            EXPECT_GE(time.paused, total);
            EXPECT_LE(time.paused, total + milliseconds(60));
        } else {
            EXPECT_EQ(time.pauses, 0) << "waited again after the budget was spent";
        }
        EXPECT_TRUE(budget.IsSpent());
        first = false;
    }

    // The next command may wait the whole time again.
    budget.Renew();
    EXPECT_FALSE(budget.IsSpent());
    time.Reset();
    EXPECT_EQ(Count(), -1);
    EXPECT_GE(time.paused, total);

    // A lock let go is taken: no failure, and only what was waited is spent.
    budget.Renew();
    time.Reset();
    time.onPause = [&](int pauses) {
        if (pauses == 3) LetGo();
    };
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(time.pauses, 4);
    EXPECT_FALSE(budget.IsSpent());
}

TEST_F(LockWaitTest, AStatementThatNeedsNoLockDoesNotWaitOrStartTheBudget) {
    LockWaitBudget budget(milliseconds(5000), time.Clock(), time.Pause());
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(db.InsertFlashCard(MakeCard("new")), 0);
    EXPECT_EQ(time.pauses, 0);
    EXPECT_FALSE(budget.IsSpent());
}

// The budget is the thread's own: another thread (an import's worker) still
// waits for each statement, and a lock let go meanwhile is taken.
TEST_F(LockWaitTest, AnotherThreadWaitsForItsOwnStatements) {
    LockWaitBudget budget(milliseconds(5000), time.Clock(), time.Pause());
    LockOut();
    ASSERT_EQ(Count(), -1);
    ASSERT_TRUE(budget.IsSpent());
    time.Reset();
    int workerResult = 1;
    std::thread worker([&] {
        EXPECT_EQ(LockWaitBudget::OfThisThread(), nullptr);
        std::int32_t n = 0;
        workerResult = db.CountAllCards(n);
    });
    // Given the time to meet the lock and wait for it.
    std::this_thread::sleep_for(milliseconds(200));
    LetGo();
    worker.join();
    EXPECT_EQ(workerResult, 0);
    EXPECT_EQ(time.pauses, 0) << "the worker used this thread's budget";
}

TEST_F(LockWaitTest, ABudgetMadeWhileAnotherServesStandsInForIt) {
    LockWaitBudget outer(milliseconds(5000), time.Clock(), time.Pause());
    EXPECT_EQ(LockWaitBudget::OfThisThread(), &outer);
    {
        FakeTime innerTime;
        LockWaitBudget inner(milliseconds(100), innerTime.Clock(), innerTime.Pause());
        EXPECT_EQ(LockWaitBudget::OfThisThread(), &inner);
        LockOut();
        EXPECT_EQ(Count(), -1);
        EXPECT_GE(innerTime.paused, milliseconds(100));
        EXPECT_EQ(time.pauses, 0);
    }
    EXPECT_EQ(LockWaitBudget::OfThisThread(), &outer);
    EXPECT_FALSE(outer.IsSpent());
}

}  // namespace
