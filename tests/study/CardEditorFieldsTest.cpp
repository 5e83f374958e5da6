// The card editor's checks, category and introduction-order rules and its
// store step, on a real store without a window.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "study/CardEditorFields.h"
#include "support/TempHome.h"

namespace dorvane {
namespace {

// A fixed clock value that SetUp installs, so that time-based code gives the same results on every
// run.
constexpr std::int64_t kNow = 1700000000;

// Stands in for the editor's window: answers the category question as told
// and records what it was asked, in order.
class FakeHost : public CardFieldsHost {
public:
    // Records the call. When told to refuse, it returns -1; otherwise it writes 60 into the
    // forward interval, so a test can see the host's schedule reach the card.
    int ReadSchedules(FlashCard& card) override {
        calls.push_back("schedules");
        if (refuseSchedules) return -1;
        card.Forward.ReviewInterval = 60.0f;
        return 0;
    }
    // The recorded text carries the name exactly as passed, so the tests also check that it was
    // trimmed.
    bool AskCreateCategory(const wxString& name) override {
        calls.push_back("ask " + name.utf8_string());
        return answer;
    }

    bool refuseSchedules = false;
    bool answer = true;
    std::vector<std::string> calls;
};

class CardEditorFieldsTest : public testing::Test {
protected:
    // Each test gets a new store in its own temporary directory, with "Latin" as the only category
    // the fixture inserts.
    void SetUp() override {
        SetNowForTesting(kNow);
        ASSERT_EQ(db.Open(wxString::FromUTF8(test::MakeTempDir("editor") + "/cards.db")), 0);
        ASSERT_EQ(db.CategoryInsert("Latin"), 0);
        latin = IdOf("Latin");
    }
    // Restores the real clock so that later tests do not see the fixed time.
    void TearDown() override { SetNowForTesting(std::nullopt); }

    // Returns -1 both when the read fails and when no category has that name.
    std::int32_t IdOf(const wxString& name) {
        CategoryList list;
        if (db.ReadCategoryByName(name, list) != 0 || list.empty()) return -1;
        return list.front().Id;
    }
    std::size_t CategoryCount() {
        CategoryList list;
        EXPECT_EQ(db.ReadAllCategories(list), 0);
        return list.size();
    }
    // Inserts a card with a freshly generated id and returns it with that id, so a test can edit
    // the stored card later.
    FlashCard Stored(const wxString& front, std::int32_t category, std::int32_t order) {
        FlashCard card;
        GenerateCardId(card.CardId);
        card.Front = front;
        card.Back = "back";
        card.CategoryId = category;
        card.IntroductionOrder = order;
        EXPECT_EQ(db.InsertFlashCard(card), 0);
        return card;
    }
    // Every text field carries surrounding whitespace, so the results show what the reader trims.
    static CardFields Typed(const wxString& category, const wxString& order = wxString()) {
        CardFields fields;
        fields.front = "  front  ";
        fields.back = "\tback\n";
        fields.category = category;
        fields.author = " author ";
        fields.chapter = " chapter ";
        fields.notes = " notes\n";
        fields.introductionOrder = order;
        fields.forwardX = true;
        return fields;
    }
    // Makes the store refuse every new row of a table.
    void RefuseInserts(const char* table) {
        // The trigger aborts every insert into the table until DROP TRIGGER refuse_<table> removes
        // it.
        ASSERT_EQ(db.ExecuteSql(wxString::Format("CREATE TRIGGER refuse_%s BEFORE INSERT ON %s "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                                                 table, table)),
                  0);
    }

    CardDatabase db;
    std::int32_t latin = -1;
};

// INT32_MIN stands for a blank field and is shown as empty text. Every other value, including
// INT32_MAX, is shown as its digits.
TEST(IntroductionOrderText, ShowsTheLowestOrderAsAnEmptyField) {
    EXPECT_EQ(IntroductionOrderText(INT32_MIN), "");
    EXPECT_EQ(IntroductionOrderText(0), "0");
    EXPECT_EQ(IntroductionOrderText(-5), "-5");
    EXPECT_EQ(IntroductionOrderText(INT32_MAX), "2147483647");
}

TEST(ParseIntroductionOrder, ReadsATrimmedWholeNumberAndLeavesABlankFieldEmpty) {
    const struct {
        const char* text;
        int result;
        std::optional<std::int32_t> order;
    } cases[] = {
        {"12", 0, 12},
        {" 12 ", 0, 12},
        {"-12", 0, -12},
        {"2147483647", 0, INT32_MAX},
        {"-2147483647", 0, -2147483647},
        {"", 0, std::nullopt},
        {" \t ", 0, std::nullopt},
        {"-2147483648", -1, 99},  // the value that stands for a blank field
        {"3000000000", -1, 99},
        {"1.5", -1, 99},
        {"abc", -1, 99},
    };
    // The order starts at 99, so a failed parse shows it left untouched, and a blank field shows
    // it reset to nullopt.
    for (const auto& c : cases) {
        std::optional<std::int32_t> order = 99;
        EXPECT_EQ(ParseIntroductionOrder(c.text, order), c.result) << c.text;
        EXPECT_EQ(order, c.order) << c.text;
    }
}

// The next order is the category's highest plus one, 7 + 1 = 8. The 100 in another category is
// ignored, and an empty category starts at 0.
TEST_F(CardEditorFieldsTest, NextIntroductionOrderFollowsTheHighestInTheCategory) {
    EXPECT_EQ(NextIntroductionOrder(db, latin), 0);
    Stored("a", latin, 7);
    Stored("b", latin, -3);
    Stored("elsewhere", latin + 1, 100);
    EXPECT_EQ(NextIntroductionOrder(db, latin), 8);
    Stored("last", latin, INT32_MAX);
    // At INT32_MAX the next order stays at INT32_MAX instead of overflowing.
    EXPECT_EQ(NextIntroductionOrder(db, latin), INT32_MAX);  // no order after the last
}

// A missing id (-1) or a vanished category falls back to "Default" without flagging a failure.
// Only a failed read, here on a closed store, sets the failed flag.
TEST_F(CardEditorFieldsTest, CategoryNameForEditingFallsBackToDefault) {
    bool failed = true;
    EXPECT_EQ(CategoryNameForEditing(db, latin, failed), "Latin");
    EXPECT_FALSE(failed);
    EXPECT_EQ(CategoryNameForEditing(db, -1, failed), "Default");
    EXPECT_FALSE(failed);
    EXPECT_EQ(CategoryNameForEditing(db, latin + 5, failed), "Default");  // a vanished category
    EXPECT_FALSE(failed);
    db.Close();
    EXPECT_EQ(CategoryNameForEditing(db, latin, failed), "Default");
    EXPECT_TRUE(failed);
}

// The cases share one store, so "Default" made in one case and "Spanish" made in the last case
// stay for the cases that follow.
TEST_F(CardEditorFieldsTest, FindOrMakeCategoryAsksForEveryNewNameButDefault) {
    const struct {
        const char* typed;
        bool answer;
        CategoryLookup lookup;
        const char* madeOrFound;  // the category whose id comes back
        std::vector<std::string> calls;
    } cases[] = {
        {"Latin", true, CategoryLookup::Found, "Latin", {}},
        {"  Latin\t", true, CategoryLookup::Found, "Latin", {}},
        {"Default", false, CategoryLookup::Found, "Default", {}},
        {"", false, CategoryLookup::Found, "Default", {}},
        {"default", false, CategoryLookup::Declined, nullptr, {"ask default"}},
        {"Spanish", false, CategoryLookup::Declined, nullptr, {"ask Spanish"}},
        {" Spanish ", true, CategoryLookup::Found, "Spanish", {"ask Spanish"}},
    };
    // The id starts at -99 and the category count is taken beforehand, so a declined case can show
    // both unchanged.
    for (const auto& c : cases) {
        FakeHost host;
        host.answer = c.answer;
        std::int32_t id = -99;
        const std::size_t before = CategoryCount();
        EXPECT_EQ(FindOrMakeCategory(db, c.typed, host, id), c.lookup) << c.typed;
        EXPECT_EQ(host.calls, c.calls) << c.typed;
        if (c.madeOrFound) {
            EXPECT_EQ(id, IdOf(c.madeOrFound)) << c.typed;
        } else {
            EXPECT_EQ(id, -99) << c.typed;
            EXPECT_EQ(CategoryCount(), before) << c.typed;
        }
    }
}

// With category inserts refused, "Default" is tried without asking and "Spanish" is asked about
// once. Both end as NotMade with the id untouched.
TEST_F(CardEditorFieldsTest, FindOrMakeCategoryTriesToMakeACategoryOnlyOnce) {
    RefuseInserts("Categories");
    for (const char* name : {"Default", "Spanish"}) {
        FakeHost host;
        std::int32_t id = -99;
        EXPECT_EQ(FindOrMakeCategory(db, name, host, id), CategoryLookup::NotMade) << name;
        EXPECT_LE(host.calls.size(), 1u) << name;
        EXPECT_EQ(id, -99);
    }
}

// "other" has order 7, so a blank order for Latin becomes 8.
TEST_F(CardEditorFieldsTest, ReadCardFieldsWritesTrimmedFieldsInOrder) {
    Stored("other", latin, 7);
    FakeHost host;
    FlashCard card;
    CardFieldsRefusal refusal;
    ASSERT_EQ(ReadCardFields(db, Typed("Latin"), host, card, refusal), 0);
    EXPECT_EQ(card.Front, "front");
    EXPECT_EQ(card.Back, "back");
    EXPECT_EQ(card.Author, "author");
    EXPECT_EQ(card.Chapter, "chapter");
    EXPECT_EQ(card.Notes, "notes");
    EXPECT_TRUE(card.ForwardX);
    EXPECT_FALSE(card.ReverseX);
    EXPECT_EQ(card.Forward.ReviewInterval, 60.0f);
    EXPECT_EQ(card.CategoryId, latin);
    EXPECT_EQ(card.IntroductionOrder, 8);  // blank: after the category's highest
    EXPECT_EQ(refusal.field, CardField::None);

    // The same card is read again, and a typed " -4 " is trimmed and parsed into the order.
    ASSERT_EQ(ReadCardFields(db, Typed("Latin", " -4 "), host, card, refusal), 0);
    EXPECT_EQ(card.IntroductionOrder, -4);
}

// The host answers yes, so "Spanish" is made. It has no cards, so a blank order starts at 0.
TEST_F(CardEditorFieldsTest, ABlankOrderInANewCategoryStartsAtZero) {
    FakeHost host;
    FlashCard card;
    CardFieldsRefusal refusal;
    ASSERT_EQ(ReadCardFields(db, Typed("Spanish"), host, card, refusal), 0);
    EXPECT_EQ(card.CategoryId, IdOf("Spanish"));
    EXPECT_EQ(card.IntroductionOrder, 0);
}

// The edited card is itself stored with order 7, so a blank order for it becomes 8, counted from
// its own row.
TEST_F(CardEditorFieldsTest, ABlankOrderCountsTheEditedCardItself) {
    FlashCard card = Stored("self", latin, 7);
    FakeHost host;
    CardFieldsRefusal refusal;
    CardFields fields = Typed("Latin");
    ASSERT_EQ(ReadCardFields(db, fields, host, card, refusal), 0);
    EXPECT_EQ(card.IntroductionOrder, 8);
}

// The recorded calls show the order of the checks: front and back first, then the host's
// schedules, then a typed order, and the category question last.
TEST_F(CardEditorFieldsTest, EachRefusalNamesItsFieldAndLeavesTheCardAndStoreAlone) {
    const struct {
        const char* name;
        CardFields fields;
        bool refuseSchedules;
        bool answer;
        CardField field;
        const char* message;
        std::vector<std::string> calls;
    } cases[] = {
        {"blank front", [] { auto f = Typed("Spanish"); f.front = " \n "; return f; }(), false, true,
         CardField::Front, "Flash cards cannot have a blank front", {}},
        {"blank back", [] { auto f = Typed("Spanish"); f.back = ""; return f; }(), false, true, CardField::Back,
         "Flash cards cannot have a blank back", {}},
        {"schedule", Typed("Spanish"), true, true, CardField::Schedule, "", {"schedules"}},
        // A typed order is checked before the new category is made.
        {"order", Typed("Spanish", "1.5"), false, true, CardField::IntroductionOrder,
         "Introduction Order must be a whole number", {"schedules"}},
        {"declined", Typed("Spanish", "3"), false, false, CardField::Category, "", {"schedules", "ask Spanish"}},
    };
    // Each case starts from a card whose front is "as it was", so any write to the card before the
    // refusal would show.
    for (const auto& c : cases) {
        FakeHost host;
        host.refuseSchedules = c.refuseSchedules;
        host.answer = c.answer;
        FlashCard card;
        card.Front = "as it was";
        CardFieldsRefusal refusal;
        EXPECT_EQ(ReadCardFields(db, c.fields, host, card, refusal), -1) << c.name;
        EXPECT_EQ(refusal.field, c.field) << c.name;
        EXPECT_EQ(refusal.message, c.message) << c.name;
        EXPECT_EQ(host.calls, c.calls) << c.name;
        EXPECT_EQ(card.Front, "as it was") << c.name;
        // No refusal may leave the new category behind in the store.
        EXPECT_EQ(IdOf("Spanish"), -1) << c.name;
    }
}

// The user said yes, but the store refused the insert. The refusal carries an error caption and
// the trimmed name.
TEST_F(CardEditorFieldsTest, ACategoryTheStoreRefusesIsReportedAsAnError) {
    RefuseInserts("Categories");
    FakeHost host;
    FlashCard card;
    CardFieldsRefusal refusal;
    EXPECT_EQ(ReadCardFields(db, Typed(" Spanish "), host, card, refusal), -1);
    EXPECT_EQ(refusal.field, CardField::Category);
    EXPECT_EQ(refusal.caption, "Error");
    EXPECT_EQ(refusal.message, "The category \"Spanish\" cannot be created in the database.");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"schedules", "ask Spanish"}));
}

// A card with a null id is inserted and given an id. The same card stored again updates its row,
// so the count stays at 1.
TEST_F(CardEditorFieldsTest, StoreEditedCardInsertsANewCardAndUpdatesAStoredOne) {
    FlashCard card;
    card.Front = "new";
    card.CategoryId = latin;
    ASSERT_EQ(StoreEditedCard(db, card), 0);
    ASSERT_FALSE(IsNullCardId(card.CardId));
    std::int32_t count = 0;
    ASSERT_EQ(db.CountAllCards(count), 0);
    EXPECT_EQ(count, 1);

    card.Front = "changed";
    ASSERT_EQ(StoreEditedCard(db, card), 0);
    FlashCardList list;
    ASSERT_EQ(db.ReadFlashCardById(list, card.CardId), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Front, "changed");
    ASSERT_EQ(db.CountAllCards(count), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(CardEditorFieldsTest, ARefusedInsertLeavesTheCardNewSoThatTryingAgainInsertsIt) {
    RefuseInserts("Cards");
    FlashCard card;
    card.Front = "new";
    EXPECT_EQ(StoreEditedCard(db, card), -1);
    EXPECT_TRUE(IsNullCardId(card.CardId));
    // With an id kept from the failed try, the next OK would update a row
    // that does not exist and lose the card without a word.
    ASSERT_EQ(db.ExecuteSql("DROP TRIGGER refuse_Cards;"), 0);
    // With the trigger gone, the same card, its id still null, is inserted rather than updated.
    ASSERT_EQ(StoreEditedCard(db, card), 0);
    std::int32_t count = 0;
    ASSERT_EQ(db.CountAllCards(count), 0);
    EXPECT_EQ(count, 1);
}

// The store is closed after the card was saved, so the update for the now stored card fails and
// returns -1.
TEST_F(CardEditorFieldsTest, AFailedUpdateIsReported) {
    FlashCard card = Stored("stored", latin, 1);
    db.Close();
    card.Front = "changed";
    EXPECT_EQ(StoreEditedCard(db, card), -1);
}

}  // namespace
}  // namespace dorvane
