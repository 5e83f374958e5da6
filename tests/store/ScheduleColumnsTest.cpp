// The kept schedule rows as a container: after any run of appends, inserts
// and removals (with the gaps of removed rows closed now and then) the rows
// held, their order, their counts before a cutoff and the slots found by
// ROWID are those of a plain sorted list doing the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "store/ScheduleColumns.h"

namespace dorvane {
namespace {

bool IndexOrder(const ScheduleRow& a, const ScheduleRow& b) {
    return a.NextReview < b.NextReview || (a.NextReview == b.NextReview && a.RowId < b.RowId);
}

// The rows held, slot by slot, leaving out the removed ones.
std::vector<ScheduleRow> Held(const ScheduleColumns& columns) {
    std::vector<ScheduleRow> rows;
    for (std::size_t slot = 0; slot < columns.Slots(); ++slot)
        if (!columns.IsDead(slot)) rows.push_back(columns.At(slot));
    return rows;
}

void ExpectSame(const ScheduleColumns& columns, const std::vector<ScheduleRow>& expected) {
    const std::vector<ScheduleRow> held = Held(columns);
    ASSERT_EQ(held.size(), expected.size());
    ASSERT_EQ(columns.Size(), expected.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].RowId, expected[i].RowId) << i;
        EXPECT_EQ(held[i].NextReview, expected[i].NextReview) << i;
        EXPECT_EQ(held[i].LastReview, expected[i].LastReview) << i;
        EXPECT_EQ(held[i].ReviewInterval, expected[i].ReviewInterval) << i;
    }
    for (std::int64_t before : {-1, 0, 3, 10, 17, 40}) {
        const auto count = static_cast<std::size_t>(std::count_if(
            expected.begin(), expected.end(), [before](const ScheduleRow& row) { return row.NextReview < before; }));
        EXPECT_EQ(columns.CountBefore(before), count) << before;
        // Every slot before the end is before the cutoff, and none after it.
        const std::size_t end = columns.EndBefore(before);
        for (std::size_t slot = 0; slot < columns.Slots(); ++slot)
            EXPECT_EQ(slot < end, columns.NextReviews[slot] < before) << before << " " << slot;
    }
}

TEST(ScheduleColumnsTest, BehavesAsASortedList) {
    std::mt19937 random(5);
    auto draw = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    ScheduleColumns columns;
    std::vector<ScheduleRow> expected;
    std::int64_t nextRowId = 1;
    // Few next reviews, so that many rows tie on them; ROWIDs from both ends.
    auto row = [&](std::int64_t rowId) {
        return ScheduleRow{rowId, draw(0, 20), draw(-5, 5), static_cast<float>(draw(1, 9))};
    };
    for (int i = 0; i < 200; ++i) expected.push_back(row(nextRowId++));
    std::vector<ScheduleRow> byRowId = expected;
    std::sort(expected.begin(), expected.end(), IndexOrder);
    for (const ScheduleRow& r : byRowId) columns.Append(r);
    columns.SortFromRowIdOrder();
    ExpectSame(columns, expected);

    std::vector<std::int64_t> removed;
    for (int step = 0; step < 3000 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        const int what = draw(0, 9);
        if (what < 5 && !expected.empty()) {
            // Take out a row found by its ROWID, with a hint at random or at
            // the first slot of the ROWID, which may be an old one taken out.
            const ScheduleRow gone = expected[static_cast<std::size_t>(draw(0, int(expected.size()) - 1))];
            const std::size_t hint =
                draw(0, 1) ? static_cast<std::size_t>(draw(0, 400))
                           : static_cast<std::size_t>(std::find(columns.RowIds.begin(), columns.RowIds.end(),
                                                                gone.RowId) - columns.RowIds.begin());
            const std::size_t slot = columns.Find(gone.RowId, hint);
            ASSERT_LT(slot, columns.Slots());
            EXPECT_EQ(columns.RowIds[slot], gone.RowId);
            columns.Erase(slot);
            expected.erase(std::find_if(expected.begin(), expected.end(),
                                        [&](const ScheduleRow& r) { return r.RowId == gone.RowId; }));
            removed.push_back(gone.RowId);
        } else if (what < 9) {
            // A row comes back under its ROWID (its old slot may still be
            // there), or a new one comes, lower or higher.
            std::int64_t rowId = what == 5 ? -nextRowId++ : nextRowId++;
            if (what < 8 && !removed.empty()) {
                rowId = removed.back();
                removed.pop_back();
            }
            const ScheduleRow added = row(rowId);
            columns.Insert(added);
            expected.insert(std::upper_bound(expected.begin(), expected.end(), added, IndexOrder), added);
        } else {
            const ScheduleRow added{nextRowId++, 100 + step, 0, 1.0f};
            columns.Append(added);
            expected.push_back(added);
        }
        EXPECT_EQ(columns.Find(-1000000, 0), columns.Slots()) << "a ROWID not held";
        ExpectSame(columns, expected);
    }
    EXPECT_LE(columns.Dead.size(), 64 + columns.Slots() / 32) << "the gaps are closed now and then";
}

TEST(ScheduleColumnsTest, SortsRowsWhoseNextReviewsPassThirtyTwoBits) {
    ScheduleColumns columns;
    const std::vector<ScheduleRow> byRowId = {
        {1, std::int64_t{1} << 40, 0, 1.0f}, {2, -(std::int64_t{1} << 40), 0, 1.0f}, {3, 7, 0, 1.0f},
        {4, -(std::int64_t{1} << 40), 0, 1.0f}, {5, 7, 0, 1.0f}};
    for (const ScheduleRow& row : byRowId) columns.Append(row);
    columns.SortFromRowIdOrder();
    EXPECT_EQ(columns.RowIds, (std::vector<std::int64_t>{2, 4, 3, 5, 1}));
}

}  // namespace
}  // namespace dorvane
