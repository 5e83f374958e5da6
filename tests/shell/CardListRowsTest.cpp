// The card list's window-free half: which rows it reads, the cache around
// the visible page, cell texts and the selection kept across a re-sort.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/CardListRows.h"
#include "store/CardDatabase.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

TEST(CardListTexts, SortTextsKeysAndCells) {
    EXPECT_EQ(CardListSortText(0), "IntroductionOrder");
    EXPECT_EQ(CardListSortText(1), "Front");
    EXPECT_EQ(CardListSortText(2), "Back");
    for (int outside : {-1, 3}) EXPECT_TRUE(CardListSortText(outside).empty()) << outside;

    EXPECT_EQ(CardListColumnsKey("DorvaneFrame"), "DorvaneFrameCardListColumns");
    EXPECT_EQ(CardListColumnsKey("FindCardDialog"), "FindCardDialogCardListColumns");

    FlashCard card = MakeCard("front\n\u3010two\u3011", "back", 0, -42);
    const struct {
        int column;
        wxString text;
    } cells[] = {{0, "-42"}, {1, "front\n\u3010two\u3011"}, {2, "back"}, {3, ""}, {-1, ""}};
    for (const auto& cell : cells) EXPECT_EQ(CardCellText(card, cell.column), cell.text) << cell.column;
    EXPECT_EQ(UnreadableCardText(), "Error: contact technical support");
}

// Cards in two categories whose three sort keys each give another order.
class CardListRowsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Insert(Card("beta", "Zulu", 0, 3, ""));
        Insert(Card("alpha", "Mike", 0, 2, "see NOTES"));
        Insert(Card("gamma", "Alpha", 0, 1, ""));
        Insert(Card("delta", "Notes", 1, 0, ""));
    }

    static FlashCard Card(const wxString& front, const wxString& back, int category, int order,
                          const wxString& notes) {
        FlashCard card = MakeCard(front, back, category, order);
        card.Notes = notes;
        return card;
    }

    // The fronts of the rows, in row order.
    std::vector<wxString> Fronts(const std::vector<std::int64_t>& rows) {
        std::vector<wxString> fronts;
        for (std::int64_t rowId : rows) {
            FlashCardList list;
            EXPECT_EQ(db.ReadFlashCardByRowId(list, rowId), 0);
            fronts.push_back(list.empty() ? wxString("?") : list.front().Front);
        }
        return fronts;
    }
};

TEST_F(CardListRowsTest, CategoryModeListsTheCategoryInTheSortColumnsOrder) {
    const struct {
        int column;
        std::vector<wxString> fronts;
    } cases[] = {
        {0, {"gamma", "alpha", "beta"}},
        {1, {"alpha", "beta", "gamma"}},
        {2, {"gamma", "alpha", "beta"}},
    };
    for (const auto& c : cases) {
        CardListQuery query;
        query.categoryMode = true;
        query.categoryId = 0;
        query.sortColumn = c.column;
        std::vector<std::int64_t> rows{99, 98};  // replaced, not appended to
        ReadCardListRows(&db, query, rows);
        EXPECT_EQ(Fronts(rows), c.fronts) << c.column;
    }
}

TEST_F(CardListRowsTest, SearchModeSearchesEveryCategoryAndNeedsAText) {
    CardListQuery query;
    query.searchText = "nOtEs";
    query.sortColumn = 1;
    std::vector<std::int64_t> rows;
    ReadCardListRows(&db, query, rows);
    EXPECT_EQ(Fronts(rows), (std::vector<wxString>{"alpha", "delta"}));

    query.sortColumn = 2;
    ReadCardListRows(&db, query, rows);
    EXPECT_EQ(Fronts(rows), (std::vector<wxString>{"alpha", "delta"}));  // Mike before Notes

    // Without a text nothing is read at all: the find dialog opens at once
    // while another program holds the database.
    query.searchText.clear();
    CardDatabase other;
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    ASSERT_EQ(db.ExecuteSql("PRAGMA busy_timeout=0"), 0);
    NoteStoreFailure(&db, StoreFailure::None);
    ReadCardListRows(&db, query, rows);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(db.GetLastFailure(), StoreFailure::None) << "a read was tried";
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);

    // A category mode query with a category that has no card, and no database.
    query.categoryMode = true;
    query.categoryId = 7;
    rows = {1};
    ReadCardListRows(&db, query, rows);
    EXPECT_TRUE(rows.empty());
    rows = {1};
    query.categoryId = 0;
    ReadCardListRows(nullptr, query, rows);
    EXPECT_TRUE(rows.empty());
}

TEST_F(CardListRowsTest, CacheReadsOnceAndKeepsOnlyRowsAroundThePage) {
    CardListQuery query;
    query.categoryMode = true;
    query.categoryId = 0;
    std::vector<std::int64_t> rows;
    ReadCardListRows(&db, query, rows);
    ASSERT_EQ(rows.size(), 3u);

    CardRowCache cache;
    const FlashCard* first = cache.Get(&db, 0, rows[0], 0, 10);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Front, "gamma");
    // Cached: a changed card is not read again until the cache is cleared.
    FlashCard changed = *first;
    changed.Front = "changed";
    ASSERT_EQ(db.UpdateFlashCard(changed), 0);
    EXPECT_EQ(cache.Get(&db, 0, rows[0], 0, 10)->Front, "gamma");
    cache.Clear();
    EXPECT_EQ(cache.Get(&db, 0, rows[0], 0, 10)->Front, "changed");

    // A ROWID without a card gives nothing and caches nothing.
    EXPECT_EQ(cache.Get(&db, 1, 123456, 0, 10), nullptr);
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_EQ(cache.Get(nullptr, 2, rows[2], 0, 10), nullptr);
}

TEST_F(CardListRowsTest, TrimKeepsFromOnePageAboveToTwoPagesBelowTheTop) {
    std::vector<std::int64_t> rows;
    ASSERT_EQ(db.ReadRowIdsByCategory(rows, 0, "Front"), 0);
    // Rows 0 to 120 all cached (any card will do), then trimmed.
    auto filled = [&] {
        CardRowCache cache;
        for (long row = 0; row <= 120; ++row) EXPECT_TRUE(cache.Get(&db, row, rows[0], 60, 1000));
        EXPECT_EQ(cache.Size(), 121u);
        return cache;
    };
    const struct {
        long top, perPage, firstKept, lastKept;
    } cases[] = {
        {20, 10, 11, 40},
        {0, 10, 0, 20},
        {20, 0, 21, 20},  // no page: nothing stays
        {95, 3, 93, 101},
    };
    for (const auto& c : cases) {
        CardRowCache cache = filled();
        cache.Trim(c.top, c.perPage);
        for (long row = 0; row <= 120; ++row) {
            const bool kept = row >= c.firstKept && row <= c.lastKept;
            EXPECT_EQ(cache.Contains(row), kept) << "top " << c.top << " page " << c.perPage << " row " << row;
        }
    }

    // A miss trims before it reads; a hit trims nothing.
    CardRowCache cache = filled();
    ASSERT_TRUE(cache.Get(&db, 5, rows[0], 0, 10));
    EXPECT_EQ(cache.Size(), 121u);
    ASSERT_TRUE(cache.Get(&db, 125, rows[1], 110, 10));
    EXPECT_EQ(cache.Size(), 21u);  // 101 to 120 of the old rows, and the new one
    EXPECT_EQ(cache.Get(&db, 125, rows[1], 110, 10)->Front, "beta");
}

TEST(KeptSelection, FindsTheNotedCardsInTheNewOrder) {
    KeptSelection none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(none.Place({1, 2, 3}).selectedRows.empty());
    EXPECT_EQ(none.Place({1, 2, 3}).focusedRow, -1);

    KeptSelection kept;
    for (std::int64_t rowId : {40, 10, 30}) kept.AddSelected(rowId);
    kept.SetFocused(30);
    EXPECT_FALSE(kept.IsEmpty());
    const KeptSelection::Placement placement = kept.Place({30, 20, 10, 50, 40});
    EXPECT_EQ(placement.selectedRows, (std::vector<long>{0, 2, 4}));
    EXPECT_EQ(placement.focusedRow, 0);

    // A focused card alone, no longer among the rows; a noted card that left.
    KeptSelection focusedOnly;
    focusedOnly.SetFocused(7);
    EXPECT_FALSE(focusedOnly.IsEmpty());
    EXPECT_EQ(focusedOnly.Place({1, 2}).focusedRow, -1);
    EXPECT_EQ(kept.Place({10, 99}).selectedRows, (std::vector<long>{0}));
}

}  // namespace
