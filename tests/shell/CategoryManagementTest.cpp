/*
 * Tests the category helpers of the shell against a real store held by the ShellStoreTest fixture:
 * the category table with its card and ready counts, the row label that marks the current category
 * and cuts it to a width, and adding, deleting, renaming and merging categories. Each test builds
 * categories and cards with fixture helpers, acts, then checks the store through Records, Exists,
 * CardsIn and IdOf, and checks the "CurrentCategory" setting through StoredCurrentCategory.
 * Failures are forced with BreakCardsTable, RefuseCategoryDeletes or a trigger, and the checks
 * then show that neither the store nor the current mark moved.
 */
#include <gtest/gtest.h>

#include "shell/CategoryManagement.h"
#include "tests/shell/ShellFixture.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

class CategoryManagementTest : public ShellStoreTest {
protected:
    // Copies the store's CategoryList into a vector so a test can index it and pass it whole to
    // DeleteEmptyCategory, which takes a row number in this same order.
    std::vector<CategoryRecord> Records() {
        CategoryList list;
        EXPECT_EQ(db.ReadAllCategories(list), 0);
        return std::vector<CategoryRecord>(list.begin(), list.end());
    }
    std::size_t RowOf(const wxString& name) {
        const std::vector<CategoryRecord> rows = Records();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Name == name) return i;
        // A name not in the list fails the test but still returns row 0, so the caller goes on
        // without an out-of-range index.
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
};

}  // namespace

TEST_F(CategoryManagementTest, TableHoldsEveryCategoryWithItsCounts) {
    const std::int32_t a = AddCategory("Alpha");
    const std::int32_t b = AddCategory("Beta");
    AddCategory("Empty");
    AddCards(a, 2, Due::Now, Due::Later);
    AddCards(a, 1, Due::Now, Due::Now, true, false);  // excluded forward: counted, not ready forward
    AddCards(b, 4, Due::New, Due::Now);
    std::vector<CategoryTableRow> rows;
    ASSERT_EQ(ReadCategoryTable(db, Now(), rows), 0);
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        const char* name;
        std::int32_t cards, forward, reverse;
    };
    // Read from the counts: Alpha's two Now/Later cards give two forward and no reverse, and its
    // third card gives only a reverse one. Beta's four New forward sides are not ready, so only
    // its four reverse sides count. Empty still gets a row, all zeros.
    const Expected expected[] = {{"Alpha", 3, 2, 1}, {"Beta", 4, 0, 4}, {"Empty", 0, 0, 0}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].category.Name, expected[i].name);
        EXPECT_EQ(rows[i].category.Id, IdOf(expected[i].name));
        EXPECT_EQ(rows[i].cards, expected[i].cards);
        EXPECT_EQ(rows[i].forwardReady, expected[i].forward);
        EXPECT_EQ(rows[i].reverseReady, expected[i].reverse);
    }
}

TEST_F(CategoryManagementTest, TableFailsWhenACountCannotBeRead) {
    AddCategories({"Alpha", "Beta"});
    BreakCardsTable();
    // Five rows go in so the check below shows that a failed read clears the vector rather than
    // leaving stale or partial rows.
    std::vector<CategoryTableRow> rows(5);
    EXPECT_EQ(ReadCategoryTable(db, Now(), rows), -1);
    EXPECT_TRUE(rows.empty());
}

TEST(CategoryRowLabel, MarksOnlyAnExactlyEqualName) {
    // The mark is added only on exact equality: case and a trailing blank make the names differ,
    // and two empty names are equal, which leaves the mark alone.
    EXPECT_EQ(CategoryRowLabel("Words", "Words"), "Words (current)");
    EXPECT_EQ(CategoryRowLabel("Words", "words"), "Words");
    EXPECT_EQ(CategoryRowLabel("Words", "Words "), "Words");
    EXPECT_EQ(CategoryRowLabel("", ""), " (current)");
}

// A measure of ten pixels a character, but "m" twenty.
int Measured(const wxString& text) {
    int width = 0;
    // Making "m" twice as wide shows that the cut is chosen by measured width, not by character
    // count.
    for (const wxUniChar c : text) width += c == 'm' ? 20 : 10;
    return width;
}

TEST(CategoryRowLabel, ACurrentNameTooWideIsCutBeforeItsMark) {
    struct Case {
        const char* what;
        const char* name;
        const char* current;
        int width;
        const char* shown;
    } const cases[] = {
        {"another row is left to the list", "A long name", "Other", 50, "A long name"},
        {"names compare exactly", "Words", "words", 10, "Words"},
        {"whole where it fits", "Vocabulary", "Vocabulary", 200, "Vocabulary (current)"},
        {"a pixel short", "Vocabulary", "Vocabulary", 199, "Vocabu... (current)"},
        {"blanks before the cut dropped", "Salt and Pepper", "Salt and Pepper", 185, "Salt... (current)"},
        {"wide letters take more room", "mmmmaaaa", "mmmmaaaa", 190, "mmm... (current)"},
        {"room for the ellipsis and the mark only", "Vocabulary", "Vocabulary", 135, "... (current)"},
        {"no room at all", "Vocabulary", "Vocabulary", 0, "... (current)"},
        {"a negative width", "Vocabulary", "Vocabulary", -5, "... (current)"},
        {"an empty name fits", "", "", 100, " (current)"},
    };
    // Worked from the measure: "Vocabulary (current)" is 20 characters, 200 pixels, so 200 fits it
    // whole. At 199, "Vocabu... (current)" is 190, while one more letter makes 200. At 185, "Salt
    // ... (current)" would be 180, but its blank is dropped. "... (current)" alone is 130 and is
    // kept even at zero or negative width. A row that is not current is returned whole, whatever
    // the width.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString shown = CategoryRowLabelInWidth(c.name, c.current, c.width, Measured);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(CategoryRowLabel, AHugeNameIsMeasuredInPiecesNoLongerThanTheRoom) {
    const wxString name('x', 1000000);
    std::size_t longest = 0;
    int measured = 0;
    const wxString shown = CategoryRowLabelInWidth(name, name, 300, [&](const wxString& text) {
        longest = std::max(longest, text.length());
        ++measured;
        return Measured(text);
    });
    // Seventeen x's are 170 pixels and "... (current)" is 130 more, exactly the 300 of room.
    EXPECT_EQ(shown, wxString('x', 17) + "... (current)");
    // A piece is never longer than the room taken as characters plus the 13 characters of "...
    // (current)", so the million-character name is never measured whole.
    EXPECT_LE(longest, 300u + 13u);
    EXPECT_LE(measured, 10);  // a halving search over 300 characters
}

TEST_F(CategoryManagementTest, AddMakesTheNamedCategoryCurrent) {
    AddCategory("Old");
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Old"));
    // An empty name is refused: the call returns false, no row is added and the stored current
    // name is untouched.
    EXPECT_FALSE(AddCategoryAndMakeCurrent(db, ""));
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(StoredCurrentCategory(), "Old");

    EXPECT_TRUE(AddCategoryAndMakeCurrent(db, "New"));
    EXPECT_TRUE(Exists("New"));
    EXPECT_EQ(StoredCurrentCategory(), "New");

    // An existing name adds nothing but becomes current; blanks are a name as typed.
    EXPECT_TRUE(AddCategoryAndMakeCurrent(db, "Old"));
    EXPECT_EQ(Records().size(), 2u);
    EXPECT_EQ(StoredCurrentCategory(), "Old");
    EXPECT_TRUE(AddCategoryAndMakeCurrent(db, "  "));
    EXPECT_TRUE(Exists("  "));
    EXPECT_EQ(StoredCurrentCategory(), "  ");
}

TEST_F(CategoryManagementTest, DeletingTheCurrentCategoryHandsTheMarkOn) {
    struct Case {
        const char* label;
        std::vector<const char*> categories;
        const char* current;
        const char* deleted;
        const char* currentAfter;  // the stored value
    };
    const Case cases[] = {
        {"middle row: the next one", {"A", "B", "C"}, "B", "B", "C"},
        {"last row: the previous one", {"A", "B", "C"}, "C", "C", "B"},
        {"first row: the next one", {"A", "B"}, "A", "A", "B"},
        {"another row: unchanged", {"A", "B", "C"}, "A", "C", "A"},
        {"only row: nothing to write", {"A"}, "A", "A", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case first deletes every category so that RowOf counts only the rows of this case.
        for (const CategoryRecord& record : Records()) ASSERT_EQ(db.DeleteCategory(record.Id), 0);
        for (const char* name : c.categories) AddCategory(name);
        ASSERT_TRUE(WriteConfigString("CurrentCategory", c.current));
        EXPECT_EQ(DeleteEmptyCategory(db, Records(), RowOf(c.deleted)), DeleteOutcome::Deleted);
        EXPECT_FALSE(Exists(c.deleted));
        EXPECT_EQ(StoredCurrentCategory(), c.currentAfter);
    }
    // With no category left, the current one resolves to none.
    EXPECT_EQ(LoadCurrentCategoryId(db), -1);
    // The stored "A" no longer names any category, so the id resolves to -1 and the name falls
    // back to "Default".
    EXPECT_EQ(LoadCurrentCategoryName(db), "Default");
}

TEST_F(CategoryManagementTest, DeleteChangesNothingUnlessTheCategoryIsEmptyAndTheStoreAgrees) {
    const std::int32_t full = AddCategory("Full");
    AddCategories({"Empty", "Next"});
    AddCards(full, 1, Due::New);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Full"));
    // A category holding a card is refused with HoldsCards, and the current mark is not touched.
    EXPECT_EQ(DeleteEmptyCategory(db, Records(), RowOf("Full")), DeleteOutcome::HoldsCards);
    EXPECT_TRUE(Exists("Full"));

    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Empty"));
    RefuseCategoryDeletes();
    // An empty category whose delete the store refuses reports DeleteFailed and stays.
    EXPECT_EQ(DeleteEmptyCategory(db, Records(), RowOf("Empty")), DeleteOutcome::DeleteFailed);
    EXPECT_TRUE(Exists("Empty"));
    EXPECT_EQ(StoredCurrentCategory(), "Empty");  // the mark stays on the category that stayed

    // The rows are taken before the cards table is broken. With it broken, the emptiness count
    // fails, which gives CountFailed and leaves the mark where it was.
    const std::vector<CategoryRecord> rows = Records();
    BreakCardsTable();
    EXPECT_EQ(DeleteEmptyCategory(db, rows, 1), DeleteOutcome::CountFailed);
    EXPECT_EQ(StoredCurrentCategory(), "Empty");
}

TEST_F(CategoryManagementTest, RenameKeepsTheCategoryAndItsCardsAndTheCurrentMark) {
    struct Case {
        const char* label;
        const char* newName;
        bool current;
        RenameOutcome outcome;
        const char* nameAfter;
    };
    const Case cases[] = {
        {"free name, current", "B", true, RenameOutcome::Renamed, "B"},
        {"free name, not current", "B", false, RenameOutcome::Renamed, "B"},
        {"case only", "a", true, RenameOutcome::Renamed, "a"},
        {"blanks as typed", " A ", true, RenameOutcome::Renamed, " A "},
        {"same name", "A", true, RenameOutcome::Unchanged, "A"},
        {"empty name refused", "", true, RenameOutcome::Unchanged, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case moves the previous case's cards onto category 99 before deleting their
        // categories, then onto -1, so that CardsIn on the new "A" sees only the two cards added
        // below.
        for (const CategoryRecord& record : Records()) {
            db.UpdateFlashCardCategory(record.Id, 99);
            ASSERT_EQ(db.DeleteCategory(record.Id), 0);
        }
        db.UpdateFlashCardCategory(99, -1);
        AddCategory("Other");
        const std::int32_t id = AddCategory("A");
        AddCards(id, 2, Due::New);
        ASSERT_TRUE(WriteConfigString("CurrentCategory", c.current ? "A" : "Other"));
        int asked = 0;
        EXPECT_EQ(RenameOrMergeCategory(db, "A", c.newName, [&] { return ++asked, true; }), c.outcome);
        // No rename asks the question, including "A" to "a", so names differ by case here. Same
        // name and an empty name both give Unchanged, with nothing written.
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(IdOf(c.nameAfter), id);
        EXPECT_EQ(CardsIn(id), 2);
        EXPECT_EQ(Records().size(), 2u);
        EXPECT_EQ(StoredCurrentCategory(), c.current ? c.nameAfter : "Other");
    }
}

TEST_F(CategoryManagementTest, MergeMovesEveryCardAfterConfirmationAndCancelChangesNothing) {
    const std::int32_t from = AddCategory("From");
    const std::int32_t into = AddCategory("Into");
    AddCards(from, 3, Due::Now);
    AddCards(into, 1, Due::New);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "From"));

    int asked = 0;
    // A declined question gives Cancelled after asking once, with no card moved and the mark kept.
    EXPECT_EQ(RenameOrMergeCategory(db, "From", "Into", [&] { return ++asked, false; }), RenameOutcome::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(CardsIn(from), 3);
    EXPECT_EQ(CardsIn(into), 1);
    EXPECT_EQ(StoredCurrentCategory(), "From");

    // Once confirmed, the three cards join the one already there (1 + 3 = 4), "From" is gone and
    // the mark follows to "Into".
    EXPECT_EQ(RenameOrMergeCategory(db, "From", "Into", [&] { return ++asked, true; }), RenameOutcome::Merged);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Exists("From"));
    EXPECT_EQ(CardsIn(from), 0);
    EXPECT_EQ(CardsIn(into), 4);
    EXPECT_EQ(StoredCurrentCategory(), "Into");

    // A merge of a category that is not current leaves the mark alone.
    const std::int32_t third = AddCategory("Third");
    AddCards(third, 2, Due::New);
    // "Other" is written as current before it exists; the check is only that the merge leaves the
    // stored text alone.
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Other"));
    AddCategory("Other");
    EXPECT_EQ(RenameOrMergeCategory(db, "Third", "Into", [] { return true; }), RenameOutcome::Merged);
    EXPECT_EQ(CardsIn(into), 6);
    EXPECT_EQ(StoredCurrentCategory(), "Other");
}

TEST_F(CategoryManagementTest, FailedMergeOrRenameLeavesEverythingAsItWas) {
    const std::int32_t from = AddCategory("From");
    const std::int32_t into = AddCategory("Into");
    AddCards(from, 3, Due::New);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "From"));
    // A source name that no category has gives Failed.
    EXPECT_EQ(RenameOrMergeCategory(db, "Missing", "Into", [] { return true; }), RenameOutcome::Failed);

    RefuseCategoryDeletes();
    EXPECT_EQ(RenameOrMergeCategory(db, "From", "Into", [] { return true; }), RenameOutcome::Failed);
    EXPECT_TRUE(Exists("From"));
    EXPECT_EQ(CardsIn(from), 3);  // the moved cards went back with the failed delete
    EXPECT_EQ(CardsIn(into), 0);
    EXPECT_EQ(StoredCurrentCategory(), "From");

    // A trigger that aborts every update of Categories makes a plain rename to a free name fail,
    // with the name and the mark kept.
    ASSERT_EQ(db.ExecuteSql("CREATE TRIGGER NoRename BEFORE UPDATE ON Categories "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_EQ(RenameOrMergeCategory(db, "From", "Free", [] { return true; }), RenameOutcome::Failed);
    EXPECT_TRUE(Exists("From"));
    EXPECT_EQ(StoredCurrentCategory(), "From");
}

TEST(MergeQuestion, NamesTheExistingCategoryThenBothInOrder) {
    // The target is named first as the category that exists, then source and target in the order
    // the cards move. A "%s" in a name is not taken as a format.
    EXPECT_EQ(MergeQuestion("Old", "New"),
              "Category \"New\" already exists.\nContinuing will move all of the cards from category \"Old\" "
              "into category \"New\".\nThis may take several minutes.\nContinue?");
    // A name with a format character is shown as it stands.
    EXPECT_TRUE(MergeQuestion("100%s", "x").Contains("from category \"100%s\" into category \"x\""));
}
