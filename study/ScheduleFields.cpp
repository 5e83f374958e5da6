#include "study/ScheduleFields.h"

#include <charconv>

#include <wx/translation.h>

#include "store/TextHelpers.h"

namespace dorvane {
namespace {

constexpr double kLargestFloat = 3.4028234663852886e38;

// Untouched is the value, not the text: "27.780" typed over a shown "27.78"
// in the same unit changes nothing. The text as shown is untouched even when
// it is no interval (a negative one that another program stored).
bool SameInterval(const IntervalText& typed, const IntervalText& shown) {
    if (typed.unit != shown.unit) return false;
    if (typed.text == shown.text) return true;
    float a = 0.0f, b = 0.0f;
    return ParseFloatInRange(Trimmed(typed.text), a, 0.0) == 0 && ParseFloatInRange(Trimmed(shown.text), b, 0.0) == 0 &&
           a == b;
}

}  // namespace

IntervalText FormatIntervalInBestUnit(float seconds) {
    IntervalText shown;
    float value = 0.0f;
    ChooseIntervalUnit(seconds, value, shown.unit);
    // to_chars rounds the exact value as printf's "%.2f" does, but never
    // writes a locale's decimal comma. 48 digits hold the largest float.
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    shown.text = wxString::FromAscii(digits, static_cast<size_t>(result.ptr - digits));
    return shown;
}

int IntervalFromText(const wxString& text, int unit, float& seconds) {
    float value = 0.0f;
    if (ParseFloatInRange(Trimmed(text), value, 0.0) != 0) return -1;
    // Worked in double: a value just under the limit must not round past it
    // to infinity.
    const double product = static_cast<double>(value) * IntervalUnitSeconds(unit);
    seconds = product > kLargestFloat ? static_cast<float>(kLargestFloat) : static_cast<float>(product);
    return 0;
}

wxString NextReviewText(const wxDateTime& lastReview, const wxString& intervalText, int unit) {
    ReviewState state;
    if (IntervalFromText(intervalText, unit, state.ReviewInterval) != 0) return "???";
    state.LastReview = lastReview;
    return FormatDateTime(GetNextReview(state));
}

int LastScoreRow(std::uint8_t score) { return score < kLastScoreRows ? kLastScoreRows - 1 - score : -1; }

wxString ScheduleRefusalMessage(ScheduleRefusal refusal) {
    switch (refusal) {
    case ScheduleRefusal::Interval: return _("ReviewInterval must be a number");
    case ScheduleRefusal::Difficulty:
        return wxString::Format(_("Difficulty must be a while number between %i and %i"), kLowestDifficulty,
                                kHighestDifficulty);
    case ScheduleRefusal::None: break;
    }
    return wxString();
}

ScheduleRefusal ReadScheduleFields(const ScheduleFields& fields, const ReviewState& loaded,
                                   const IntervalText& shownOnLoading, ReviewState& out) {
    ReviewState state = loaded;
    state.Introduced = fields.introduced;
    if (fields.lastScoreRow >= 0 && fields.lastScoreRow < kLastScoreRows)
        state.LastScore = static_cast<std::uint8_t>(kLastScoreRows - 1 - fields.lastScoreRow);
    // Passing an untouched interval through its two-decimal text would
    // change it on every OK.
    if (!SameInterval(fields.interval, shownOnLoading) &&
        IntervalFromText(fields.interval.text, fields.interval.unit, state.ReviewInterval) != 0)
        return ScheduleRefusal::Interval;
    // An empty field is no number, though the number parser reads it as 0.
    const wxString difficulty = Trimmed(fields.difficultyText);
    std::int32_t value = 0;
    if (difficulty.empty() ||
        ParseWholeNumber(difficulty, value, kLowestDifficulty, kHighestDifficulty) != 0)
        return ScheduleRefusal::Difficulty;
    state.Difficulty = static_cast<std::uint8_t>(value);
    out = state;
    return ScheduleRefusal::None;
}

}  // namespace dorvane
