/*
 * Converts between wxDateTime values and the whole seconds that are stored, and back. The three
 * writers share one path (milliseconds, rejection of invalid or pre-1970 times, truncation to
 * seconds) and differ only in what a time at or past kSecondsLimit becomes: -1, kSecondsLimit - 1,
 * or kSecondsLimit. Reading keeps only the low 32 bits of a stored value.
 */
#include "store/DatabaseTime.h"

namespace dorvane {
namespace {

// Stored times are 32-bit seconds; this is the first value that does not fit.
constexpr std::int64_t kSecondsLimit = 2147483647;

// valid reports IsValid, and an invalid time yields 0, so callers must test valid rather than the
// value.
std::int64_t MillisecondsOf(const wxDateTime& time, bool& valid) {
    valid = time.IsValid();
    return valid ? static_cast<std::int64_t>(time.GetValue().GetValue()) : 0;
}

}  // namespace

std::int64_t DatabaseSeconds(const wxDateTime& time) {
    bool valid;
    const std::int64_t ms = MillisecondsOf(time, valid);
    if (!valid || ms < 0) return -1;
    // ms is never negative here, so the division rounds down: 1999 ms gives 1 s.
    const std::int64_t seconds = ms / 1000;
    return seconds >= kSecondsLimit ? -1 : seconds;
}

std::int64_t NextReviewSeconds(const ReviewState& state) {
    if (!state.LastReview.IsValid()) return -1;
    bool valid;
    const std::int64_t ms = MillisecondsOf(GetNextReview(state), valid);
    if (!valid || ms < 0) return -1;
    const std::int64_t seconds = ms / 1000;
    return seconds >= kSecondsLimit ? kSecondsLimit - 1 : seconds;
}

std::int64_t CutoffSeconds(const wxDateTime& time) {
    bool valid;
    const std::int64_t ms = MillisecondsOf(time, valid);
    if (!valid || ms < 0) return -1;
    const std::int64_t seconds = ms / 1000;
    return seconds >= kSecondsLimit ? kSecondsLimit : seconds;
}

std::int32_t StoredSeconds(std::int64_t stored) {
    // Only the low 32 bits count, read as signed: a stored 0x1FFFFFFFF gives 0xFFFFFFFF, that is
    // -1.
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(stored) & 0xFFFFFFFFu);
    return static_cast<std::int32_t>(low);
}

wxDateTime TimeFromStored(std::int64_t stored) {
    // The multiply is done in 64 bits, so -1 gives -1000 ms without overflow.
    return wxDateTime(wxLongLong(static_cast<wxLongLong_t>(StoredSeconds(stored)) * 1000));
}

}  // namespace dorvane
