/*
 * Reads the current category's total and, for each direction, its included, introduced and ready
 * counts inside one read transaction. It splits them into four disjoint numbers per direction.
 * Results reach out only when every read and every consistency check succeeds.
 */
#include "shell/LearningProgressCounts.h"

#include "store/CardDatabase.h"
#include "store/CurrentCategory.h"

namespace dorvane {

int DeriveDirectionProgress(std::int32_t total, std::int32_t included, std::int32_t introduced,
                            std::int32_t ready, DirectionProgress& out) {
    // Each count is a subset of the one before it.
    if (ready < 0 || introduced < ready || included < introduced || total < included) return -1;
    // For example, total 10, included 8, introduced 5 and ready 2 give ready 2, memorized 3,
    // waiting 3 and excluded 2, which add back up to 10.
    out.ready = ready;
    out.memorized = introduced - ready;
    out.waiting = included - introduced;
    out.excluded = total - included;
    return 0;
}

int ReadLearningProgress(CardDatabase& database, const wxDateTime& now, LearningProgressCounts& out) {
    // The transaction lives until the function returns on any path, so every count below is read
    // within it.
    CardDatabase::ReadTransaction reads(database);
    // Filled in a local so that a failure partway leaves out as it was.
    LearningProgressCounts counts;
    counts.categoryName = LoadCurrentCategoryName(database);
    counts.categoryId = LoadCurrentCategoryId(database);
    const std::int32_t id = counts.categoryId;
    if (database.SelectCategoryIdCount(counts.total, id) != 0) return -1;

    // Reused for the reverse direction; each count call below sets them again before they are
    // used.
    std::int32_t included = 0, introduced = 0, ready = 0;
    if (database.CountIncludedForward(included, id) != 0 || database.CountIntroducedForward(introduced, id) != 0 ||
        database.SelectReadyCountForward(ready, id, now) != 0 ||
        DeriveDirectionProgress(counts.total, included, introduced, ready, counts.forward) != 0)
        return -1;
    if (database.CountIncludedReverse(included, id) != 0 || database.CountIntroducedReverse(introduced, id) != 0 ||
        database.SelectReadyCountReverse(ready, id, now) != 0 ||
        DeriveDirectionProgress(counts.total, included, introduced, ready, counts.reverse) != 0)
        return -1;
    out = counts;
    return 0;
}

}  // namespace dorvane
