#pragma once
// What the learning-progress dialog shows, read from the store's count
// queries without a window.
#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

namespace dorvane {

class CardDatabase;

// One study direction of a category.
struct DirectionProgress {
    std::int32_t ready = 0;      // introduced, included and due before now
    std::int32_t memorized = 0;  // introduced and included, not due yet
    std::int32_t waiting = 0;    // included, never introduced
    std::int32_t excluded = 0;   // excluded from this direction
};

struct LearningProgressCounts {
    wxString categoryName;
    std::int32_t categoryId = -1;
    std::int32_t total = 0;
    DirectionProgress forward;
    DirectionProgress reverse;
};

// The four numbers of one direction from the category's total and the
// store's counts of included, introduced and ready cards; -1 (out untouched)
// when the counts disagree, so that a number would come out negative.
int DeriveDirectionProgress(std::int32_t total, std::int32_t included, std::int32_t introduced,
                            std::int32_t ready, DirectionProgress& out);

// The current category and all its counts at now, read in one read
// transaction so that they agree; -1 (out untouched) when any count cannot
// be read or they disagree all the same.
int ReadLearningProgress(CardDatabase& database, const wxDateTime& now, LearningProgressCounts& out);

// The dialog names the category only when it holds more than one card.
inline bool ShowsCategoryLine(const LearningProgressCounts& counts) { return counts.total > 1; }

}  // namespace dorvane
