// The narrow ready cursors walk exactly the rows of the full ready cursors,
// in the same order, with the same schedule values.
#include <gtest/gtest.h>

#include <vector>

#include "tests/store/StoreTestSupport.h"

namespace dorvane {
namespace {

using test::kFixedNow;
using test::Seconds;

// One cursor row cut down to what both cursor kinds can give: the ROWID, the last review and the
// interval. This lets full and narrow results be compared field by field.
struct Row {
    std::int64_t rowId;
    wxDateTime lastReview;
    float interval;
};

class ReadyScheduleCursorTest : public test::StoreTest {
protected:
    // Sets the schedule of one direction only, picked by reverse, and leaves the other direction
    // as MakeCard made it. LastReview lies elapsed seconds before kFixedNow. The excluded flag
    // goes to ForwardX or ReverseX to match.
    void AddCard(const wxString& front, std::int32_t category, bool excluded, bool introduced, float interval,
                 std::int64_t elapsed, bool reverse) {
        FlashCard card = test::MakeCard(front, "back", category);
        ReviewState& state = reverse ? card.Reverse : card.Forward;
        state.Introduced = introduced;
        state.ReviewInterval = interval;
        state.LastReview = Seconds(kFixedNow - elapsed);
        (reverse ? card.ReverseX : card.ForwardX) = excluded;
        ASSERT_EQ(db.InsertFlashCard(card), 0);
    }

    // Full cursor rows, identified by ROWID through the card's Front.
    std::vector<Row> FullRows(bool reverse, std::int32_t category, const wxDateTime& cutoff) {
        std::vector<Row> rows;
        // The full cursor gives whole card rows, read through ReadFlashCardRow, with no ROWID
        // among the card's fields. So the ROWID is looked up by Front, which works because every
        // front AddCard is given here is unique.
        auto cursor = reverse ? db.SelectRReadySortByRNextReview(category, cutoff)
                              : db.SelectReadySortByNextReview(category, cutoff);
        EXPECT_TRUE(cursor);
        if (!cursor) return rows;
        for (;;) {
            // Step returns 0 both on a row and at the end, so IsAtEnd is what ends the walk.
            EXPECT_EQ(cursor->Step("full"), 0);
            if (cursor->IsAtEnd()) break;
            FlashCard card;
            EXPECT_EQ(ReadFlashCardRow(*cursor, card), 0);
            const ReviewState& state = reverse ? card.Reverse : card.Forward;
            rows.push_back({RowIdOf(card.Front), state.LastReview, state.ReviewInterval});
        }
        return rows;
    }

    std::vector<Row> NarrowRows(bool reverse, std::int32_t category, const wxDateTime& cutoff) {
        std::vector<Row> rows;
        // The narrow cursor's columns are read by position: 0 is the ROWID, 1 the last review
        // time, 2 the interval.
        auto cursor = reverse ? db.SelectRReadyScheduleSortByRNextReview(category, cutoff)
                              : db.SelectReadyScheduleSortByNextReview(category, cutoff);
        EXPECT_TRUE(cursor);
        if (!cursor) return rows;
        for (;;) {
            EXPECT_EQ(cursor->Step("narrow"), 0);
            if (cursor->IsAtEnd()) break;
            Row row;
            row.rowId = cursor->ColumnInt64(0);
            cursor->ColumnTime(1, row.lastReview);
            // The interval comes back as a double and is narrowed to float, so it compares exactly
            // with the float the full cursor's card holds.
            row.interval = static_cast<float>(cursor->ColumnDouble(2));
            rows.push_back(row);
        }
        return rows;
    }

    std::int64_t RowIdOf(const wxString& front) {
        return QueryInt("SELECT ROWID FROM Cards WHERE Front = '" + front + "'");
    }
};

TEST_F(ReadyScheduleCursorTest, SameRowsInTheSameOrder) {
    // Both directions are filled before any query. Forward-loop cards set only Forward and
    // reverse-loop cards only Reverse, so each cursor must pass over the other direction's rows.
    for (bool reverse : {false, true}) {
        // Taking next review as last review plus interval in seconds, as the spot check at the end
        // expects: early is due near now−799.5, middle near now−299.75, late at now−50, and future
        // far ahead. Excluded, not introduced and category 1 rows must never appear.
        AddCard(reverse ? "r late" : "f late", 0, false, true, 100.0f, 150, reverse);
        AddCard(reverse ? "r early" : "f early", 0, false, true, 100.5f, 900, reverse);
        AddCard(reverse ? "r middle" : "f middle", 0, false, true, 0.25f, 300, reverse);
        AddCard(reverse ? "r future" : "f future", 0, false, true, 1e6f, 10, reverse);
        AddCard(reverse ? "r excluded" : "f excluded", 0, true, true, 100.0f, 900, reverse);
        AddCard(reverse ? "r new" : "f new", 0, false, false, 100.0f, 900, reverse);
        AddCard(reverse ? "r elsewhere" : "f elsewhere", 1, false, true, 100.0f, 900, reverse);
    }
    // The cutoffs are now, one day later, 100 s before now, and 2^40 seconds, which is past the
    // 32-bit range. At now−100 only early (now−799.5) and middle (now−299.75) qualify; late at
    // now−50 does not.
    const wxDateTime cutoffs[] = {Seconds(kFixedNow), Seconds(kFixedNow + 86400), Seconds(kFixedNow - 100),
                                  Seconds(std::int64_t{1} << 40)};
    for (bool reverse : {false, true}) {
        for (const wxDateTime& cutoff : cutoffs) {
            SCOPED_TRACE(testing::Message() << (reverse ? "reverse " : "forward ") << cutoff.GetValue());
            const std::vector<Row> full = FullRows(reverse, 0, cutoff);
            const std::vector<Row> narrow = NarrowRows(reverse, 0, cutoff);
            // The sizes are checked first so the index loop below cannot read past either vector.
            ASSERT_EQ(narrow.size(), full.size());
            for (std::size_t i = 0; i < full.size(); ++i) {
                EXPECT_EQ(narrow[i].rowId, full[i].rowId) << i;
                EXPECT_EQ(narrow[i].lastReview, full[i].lastReview) << i;
                EXPECT_EQ(narrow[i].interval, full[i].interval) << i;
            }
        }
    }
    // Spot check: before now the forward rows are "f early" then "f middle" and "f late".
    const std::vector<Row> due = NarrowRows(false, 0, Seconds(kFixedNow));
    // At cutoff now, early, middle and late are due, while future, excluded, new and elsewhere are
    // not, which gives three rows in next-review order.
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0].rowId, RowIdOf("f early"));
    EXPECT_EQ(due[0].interval, 100.5f);
    EXPECT_EQ(due[0].lastReview, Seconds(kFixedNow - 900));
}

TEST_F(ReadyScheduleCursorTest, ClosedStoreGivesNoCursor) {
    CardDatabase closed;
    EXPECT_FALSE(closed.SelectReadyScheduleSortByNextReview(0, Seconds(kFixedNow)));
    EXPECT_FALSE(closed.SelectRReadyScheduleSortByRNextReview(0, Seconds(kFixedNow)));
}

}  // namespace
}  // namespace dorvane
