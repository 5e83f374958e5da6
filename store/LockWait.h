#pragma once
// How long a statement waits for a lock that another connection (another
// program, or another copy of this one) holds on the database file.
//
// By default each statement waits up to kLockWait. A thread that carries
// out the user's commands gives itself a LockWaitBudget instead: all its
// statements together then wait no longer than the budget until it is
// renewed for the next command, so that a command comes back within that
// time however many statements it runs. A statement that finds the budget
// spent fails as busy at once, without waiting.
#include <chrono>
#include <functional>

struct sqlite3;

namespace dorvane {

inline constexpr std::chrono::milliseconds kLockWait{5000};

// Makes the connection wait for other connections' locks as above.
void WaitForLocks(sqlite3* db);

class LockWaitBudget {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using ReadClock = std::function<TimePoint()>;
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // Serves the calling thread until destroyed (standing in meanwhile for
    // a budget the thread had already). The clock and the pause stand in for
    // the steady clock and a sleep.
    explicit LockWaitBudget(std::chrono::milliseconds total = kLockWait, ReadClock clock = {}, Pause pause = {});
    ~LockWaitBudget();
    LockWaitBudget(const LockWaitBudget&) = delete;
    LockWaitBudget& operator=(const LockWaitBudget&) = delete;

    // The whole budget is there again: call it where one command ends and
    // the next may begin.
    void Renew() { mStarted = false; }
    // True once the waits since the last renewal have used it up.
    bool IsSpent() const;

    // The budget of the calling thread; null when it has none.
    static LockWaitBudget* OfThisThread();
    // For a statement that found the database locked, tries times already
    // for this lock: pauses a little and gives true while the budget lasts,
    // gives false at once when it is spent. The first wait after a renewal
    // starts the budget's time.
    bool PauseForLock(int tries);

private:
    std::chrono::milliseconds mTotal;
    ReadClock mClock;
    Pause mPause;
    bool mStarted = false;
    TimePoint mEnd;
    LockWaitBudget* mOuter;
};

}  // namespace dorvane
