/*
 * Now reads one atomic shared by all threads: the INT64_MIN marker selects std::time, and any
 * other value is the fixed second count a test stored.
 */
#include "store/Clock.h"

#include <atomic>
#include <ctime>

namespace dorvane {
namespace {
constexpr std::int64_t kSystemClock = INT64_MIN;
std::atomic<std::int64_t> gFixedSeconds{kSystemClock};
}  // namespace

wxDateTime Now() {
    std::int64_t seconds = gFixedSeconds.load(std::memory_order_relaxed);
    if (seconds == kSystemClock) seconds = static_cast<std::int64_t>(std::time(nullptr));
    // Seconds are scaled to the milliseconds that wxDateTime is built from here.
    return wxDateTime(wxLongLong(seconds * 1000));
}

void SetNowForTesting(std::optional<std::int64_t> secondsSince1970) {
    gFixedSeconds.store(secondsSince1970 ? *secondsSince1970 : kSystemClock,
                        std::memory_order_relaxed);
}

}  // namespace dorvane
