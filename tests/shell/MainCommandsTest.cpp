/*
 * Tests three pure helpers of the main commands: the template of a new card, what follows an
 * import of categories, and which scoring item a stored style picks.
 */
#include <gtest/gtest.h>

#include <limits>

#include "shell/MainCommands.h"

using namespace dorvane;

TEST(MainCommands, NewCardHasPlaceholdersTheCategoryAndAnOrderTheEditorReplaces) {
    for (const std::int32_t category : {-1, 0, 7}) {
        const FlashCard card = NewCardTemplate(category);
        EXPECT_TRUE(IsNullCardId(card.CardId)) << "a new card is inserted, not updated";
        EXPECT_EQ(card.Front, "Enter Question Here");
        EXPECT_EQ(card.Back, "Enter Answer Here");
        EXPECT_EQ(card.CategoryId, category);
        // The smallest int32 marks an order still to be set by the editor.
        EXPECT_EQ(card.IntroductionOrder, std::numeric_limits<std::int32_t>::min());
        EXPECT_EQ(card.Author, "");
        EXPECT_FALSE(card.Forward.Introduced);
        EXPECT_FALSE(card.Reverse.Introduced);
    }
}

struct FollowUpCase {
    std::set<wxString> names;
    bool makeCurrent;
    const char* current;
    bool manageCategories;
};

TEST(MainCommands, AnImportMakesItsFirstCategoryCurrentAndShowsSeveral) {
    // The first name in the set's order becomes current, and category management opens only when
    // more than one category was imported; an empty import does neither.
    const FollowUpCase cases[] = {
        {{}, false, "", false},
        {{"Latin"}, true, "Latin", false},
        // Character-code order: upper case before lower case, "B" before "a".
        {{"latin", "Greek", "B"}, true, "B", true},
        {{"Verbs", "Nouns"}, true, "Nouns", true},
    };
    for (const FollowUpCase& c : cases) {
        const ImportFollowUp followUp = FollowUpImport(c.names);
        EXPECT_EQ(followUp.makeCurrent, c.makeCurrent) << c.current;
        EXPECT_EQ(followUp.currentName, c.current);
        EXPECT_EQ(followUp.manageCategories, c.manageCategories) << c.current;
    }
}

TEST(MainCommands, StoredScoringStyleChoosesItsItem) {
    // Only the exact lowercase styles pick their item; any other spelling, case or an empty value
    // gives List.
    const std::pair<const char*, ScoringItem> cases[] = {
        {"list", ScoringItem::List},   {"dropdown", ScoringItem::DropDown}, {"quick", ScoringItem::Quick},
        {"Quick", ScoringItem::List},  {"", ScoringItem::List},             {"drop down", ScoringItem::List},
    };
    for (const auto& [style, item] : cases) EXPECT_EQ(ScoringItemOf(style), item) << style;
}
