#pragma once
// The schedule editor's fields apart from any window: the review interval
// shown with two decimals in its best unit and read back in the unit the
// user picked, the next review shown while the interval is typed, the rows
// of the last-score choice and the difficulty's bounds.
#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "store/FlashCard.h"

namespace dorvane {

inline constexpr int kLastScoreRows = 6;  // row r stands for the score 5 - r
inline constexpr int kLowestDifficulty = 0;
inline constexpr int kHighestDifficulty = 32;

// An interval as the editor shows it: the text of its number and its unit
// (0 seconds to 6 years).
struct IntervalText {
    wxString text;
    int unit = 0;
};

// The interval in the largest unit of which it is more than twice the size,
// as "%.2f" writes it (a point, whatever the locale).
IntervalText FormatIntervalInBestUnit(float seconds);

// The trimmed text as a number of 0 or more (an empty text is 0) times the
// unit's seconds, held at the largest float when that is more. -1, and
// seconds untouched, when the text is no such number.
int IntervalFromText(const wxString& text, int unit, float& seconds);

// What the next-review field shows: the last review plus the interval the
// text gives in the unit, in whole seconds; "???" while the text is no
// interval.
wxString NextReviewText(const wxDateTime& lastReview, const wxString& intervalText, int unit);

// The last-score row of a score; -1 (no row) for a score above 5.
int LastScoreRow(std::uint8_t score);

// What the user left in one schedule's fields.
struct ScheduleFields {
    bool introduced = false;
    int lastScoreRow = -1;  // -1: no row selected
    IntervalText interval;
    wxString difficultyText;
};

enum class ScheduleRefusal { None, Interval, Difficulty };

// The message that tells the user why a field was refused.
wxString ScheduleRefusalMessage(ScheduleRefusal refusal);

// Reads the fields over the state that was loaded into them. The interval is
// read from its text only when its value or unit differs from what was shown
// on loading (another text of the same number is no change), so an
// untouched interval keeps its stored value to the bit; no row selected
// keeps the loaded score. LastReview and ERC pass through. On a
// refusal out is untouched.
ScheduleRefusal ReadScheduleFields(const ScheduleFields& fields, const ReviewState& loaded,
                                   const IntervalText& shownOnLoading, ReviewState& out);

}  // namespace dorvane
