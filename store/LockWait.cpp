#include "store/LockWait.h"

#include <algorithm>
#include <thread>

#include <sqlite3.h>

namespace dorvane {
namespace {

using std::chrono::milliseconds;

thread_local LockWaitBudget* tBudget = nullptr;

// Short pauses first, as most locks are let go within a few milliseconds;
// then steady ones, so that a lock let go is seen soon.
milliseconds PauseBefore(int tries) {
    constexpr milliseconds kPauses[] = {milliseconds(1),  milliseconds(2),  milliseconds(5),  milliseconds(10),
                                        milliseconds(15), milliseconds(20), milliseconds(25), milliseconds(25),
                                        milliseconds(25), milliseconds(50), milliseconds(50)};
    constexpr int kCount = static_cast<int>(sizeof kPauses / sizeof kPauses[0]);
    return tries < kCount ? kPauses[tries] : milliseconds(50);
}

// SQLite's busy handler: wait while the thread's budget (or the
// statement's own wait) lasts.
int OnBusy(void*, int tries) {
    if (LockWaitBudget* budget = LockWaitBudget::OfThisThread()) return budget->PauseForLock(tries) ? 1 : 0;
    milliseconds waited(0);
    for (int i = 0; i < tries; ++i) waited += PauseBefore(i);
    if (waited >= kLockWait) return 0;
    std::this_thread::sleep_for(std::min(PauseBefore(tries), kLockWait - waited));
    return 1;
}

}  // namespace

void WaitForLocks(sqlite3* db) { sqlite3_busy_handler(db, OnBusy, nullptr); }

LockWaitBudget::LockWaitBudget(milliseconds total, ReadClock clock, Pause pause)
    : mTotal(total),
      mClock(clock ? std::move(clock) : ReadClock([] { return std::chrono::steady_clock::now(); })),
      mPause(pause ? std::move(pause) : Pause([](milliseconds time) { std::this_thread::sleep_for(time); })),
      mOuter(tBudget) {
    tBudget = this;
}

LockWaitBudget::~LockWaitBudget() { tBudget = mOuter; }

LockWaitBudget* LockWaitBudget::OfThisThread() { return tBudget; }

bool LockWaitBudget::IsSpent() const { return mStarted && mClock() >= mEnd; }

bool LockWaitBudget::PauseForLock(int tries) {
    const TimePoint now = mClock();
    if (!mStarted) {
        mStarted = true;
        mEnd = now + mTotal;
    }
    if (now >= mEnd) return false;
    mPause(std::min(PauseBefore(tries), std::chrono::duration_cast<milliseconds>(mEnd - now) + milliseconds(1)));
    return true;
}

}  // namespace dorvane
