/*
 * Tests the merge helpers. MergeDifferences compares two cards and returns a bit mask with one
 * flag for each differing field, comparing text with case and whitespace counted. BuildMergedCard
 * makes a merged card from the imported card and the text the user edited. It trims that text,
 * parses the introduction order as a 32-bit whole number, and takes every other field from the
 * imported card. When a field is refused, it returns that field's flag and a message and leaves
 * the output card unchanged.
 */
#include <gtest/gtest.h>

#include "exchange/MergedCard.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "store/Clock.h"

namespace dorvane {
namespace {

TEST(MergedCard, EachDifferingFieldIsMarkedCaseIncluded) {
    const FlashCard base = test::MakeCard("f", "b", "Ann", 3, false, false);
    const struct {
        FlashCard other;
        std::uint32_t expected;
    } cases[] = {
        {base, 0},
        {test::MakeCard("F", "b", "Ann", 3, false, false), kMergeFront},
        {test::MakeCard("f", "b ", "Ann", 3, false, false), kMergeBack},
        {test::MakeCard("f", "b", "ann", 3, false, false), kMergeAuthor},
        {test::MakeCard("f", "b", "Ann", 4, false, false), kMergeIntroductionOrder},
        {test::MakeCard("f", "b", "Ann", 3, true, false), kMergeForwardX},
        {test::MakeCard("f", "b", "Ann", 3, false, true), kMergeReverseX},
        {test::MakeCard("g", "c", "Bo", 3, true, true), kMergeFront | kMergeBack | kMergeAuthor | kMergeForwardX | kMergeReverseX},
    };
    // Comparing base with itself gives 0. The last case changes every field but the order, so
    // every flag except kMergeIntroductionOrder is set.
    for (const auto& c : cases) EXPECT_EQ(MergeDifferences(base, c.other), c.expected) << c.other.Front;
}

TEST(MergedCard, MergedColumnIsTrimmedAndKeepsTheImportedCardsOtherFields) {
    FlashCard imported = test::MakeCard("f", "b", "Ann", 3, false, false);
    GenerateCardId(imported.CardId);
    imported.CategoryId = 7;
    imported.Chapter = "ch";
    imported.Notes = "n";
    imported.Forward.ERC = 4;
    imported.Reverse.LastScore = 5;

    // The fields are front, back, author, order text, forward and reverse flags. Spaces, tabs and
    // the line feed are trimmed at both ends, so " -12 " parses to -12.
    MergedFields fields{" new front\n", "\tnew back ", "  Bo ", " -12 ", true, true};
    FlashCard merged;
    wxString message;
    ASSERT_EQ(BuildMergedCard(imported, fields, merged, message), 0u) << message;
    EXPECT_EQ(merged.Front, "new front");
    EXPECT_EQ(merged.Back, "new back");
    EXPECT_EQ(merged.Author, "Bo");
    EXPECT_EQ(merged.IntroductionOrder, -12);
    EXPECT_TRUE(merged.ForwardX);
    EXPECT_TRUE(merged.ReverseX);
    // The ids are compared through their formatted text, which shows that the merged card keeps
    // the imported card's id.
    EXPECT_EQ(FormatCardId(merged.CardId), FormatCardId(imported.CardId));
    EXPECT_EQ(merged.CategoryId, 7);
    EXPECT_EQ(merged.Chapter, "ch");
    EXPECT_EQ(merged.Notes, "n");
    EXPECT_EQ(merged.Forward.ERC, 4);
    EXPECT_EQ(merged.Reverse.LastScore, 5);
}

TEST(MergedCard, RefusedFieldsNameTheFieldAndLeaveTheCardAlone) {
    const FlashCard imported = test::MakeCard("f", "b", "", 0, false, false);
    const struct {
        MergedFields fields;
        std::uint32_t refused;
        const char* message;
        int order;  // the order taken when accepted
    } cases[] = {
        {{" \t", "b", "", "1"}, kMergeFront, "Flash cards cannot have a blank front", 0},
        {{"f", "\n", "", "1"}, kMergeBack, "Flash cards cannot have a blank back", 0},
        {{"f", "b", "", "12a"}, kMergeIntroductionOrder, "Introduction Order must be a whole number", 0},
        {{"f", "b", "", "1.5"}, kMergeIntroductionOrder, "Introduction Order must be a whole number", 0},
        {{"f", "b", "", "2147483648"}, kMergeIntroductionOrder, "Introduction Order must be a whole number", 0},
        {{"f", "b", "", ""}, 0, "", 0},
        {{"f", "b", "", "+5"}, 0, "", 5},
        {{"f", "b", "", "-2147483648"}, 0, "", INT32_MIN},
    };
    for (const auto& c : cases) {
        // Distinct starting values show that a refusal leaves the card alone, and that an empty
        // order sets 0 instead of keeping 99.
        FlashCard merged = test::MakeCard("untouched", "x", "", 99, false, false);
        wxString message;
        // The order must fit in 32 bits: 2147483648 is one past the maximum and is refused, while
        // -2147483648 is the minimum and is taken. "+5" is taken as 5, and a decimal or trailing
        // letters are refused.
        EXPECT_EQ(BuildMergedCard(imported, c.fields, merged, message), c.refused) << c.fields.introductionOrder;
        EXPECT_EQ(message, c.message);
        if (c.refused != 0) {
            EXPECT_EQ(merged.Front, "untouched");
        } else {
            EXPECT_EQ(merged.IntroductionOrder, c.order);
        }
    }
}

}  // namespace
}  // namespace dorvane
