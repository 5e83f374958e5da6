/*
 * Tests the learning-progress counts. DeriveDirectionProgress turns four nested counts of one
 * direction into ready, memorized, waiting and excluded. ReadLearningProgress reads the current
 * category's cards from a store built by ShellStoreTest and fills both directions. The cases cover
 * a mixed category, the card threshold of the category line, cards without a category, and a
 * failing read.
 */
#include <gtest/gtest.h>

#include "shell/LearningProgressCounts.h"
#include "tests/shell/ShellFixture.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

class LearningProgressCountsTest : public ShellStoreTest {
protected:
    LearningProgressCounts Read() {
        LearningProgressCounts counts;
        // A failed read is recorded but the counts are still returned, so later checks report
        // whatever was filled.
        EXPECT_EQ(ReadLearningProgress(db, Now(), counts), 0);
        return counts;
    }
};

void ExpectDirection(const DirectionProgress& got, std::int32_t ready, std::int32_t memorized,
                     std::int32_t waiting, std::int32_t excluded, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(got.ready, ready);
    EXPECT_EQ(got.memorized, memorized);
    EXPECT_EQ(got.waiting, waiting);
    EXPECT_EQ(got.excluded, excluded);
}

}  // namespace

TEST(DeriveDirectionProgress, DifferencesOfNestedCountsOrRefusalWhenTheyDisagree) {
    struct Case {
        std::int32_t total, included, introduced, ready;
        int result;
        DirectionProgress expected;
    };
    // Each part is a difference of neighbouring counts: for 10, 8, 5, 3, ready is 3, memorized
    // 5-3=2, waiting 8-5=3 and excluded 10-8=2. Counts out of order, or negative, give -1.
    const Case cases[] = {
        {10, 8, 5, 3, 0, {3, 2, 3, 2}},
        {0, 0, 0, 0, 0, {0, 0, 0, 0}},
        {4, 4, 4, 4, 0, {4, 0, 0, 0}},
        {4, 0, 0, 0, 0, {0, 0, 0, 4}},
        {10, 8, 5, 6, -1, {}},   // more ready than introduced
        {10, 8, 9, 3, -1, {}},   // more introduced than included
        {10, 11, 5, 3, -1, {}},  // more included than in the category
        {10, 8, 5, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.included << " " << c.introduced << " " << c.ready);
        // The -7 sentinels show that a refused derivation leaves the result untouched.
        DirectionProgress got{-7, -7, -7, -7};
        EXPECT_EQ(DeriveDirectionProgress(c.total, c.included, c.introduced, c.ready, got), c.result);
        const DirectionProgress expected = c.result == 0 ? c.expected : DirectionProgress{-7, -7, -7, -7};
        ExpectDirection(got, expected.ready, expected.memorized, expected.waiting, expected.excluded, "derived");
    }
}

TEST_F(LearningProgressCountsTest, CountsEachDirectionOfTheCurrentCategoryOnly) {
    const std::int32_t words = AddCategory("Words");
    const std::int32_t other = AddCategory("Other");
    // Forward: 2 excluded (one of them introduced and due), 3 due, 2 not due, 3 new.
    AddCards(words, 1, Due::Now, Due::Now, true, false);
    AddCards(words, 1, Due::New, Due::Later, true, false);
    AddCards(words, 3, Due::Now, Due::New);
    AddCards(words, 2, Due::Later, Due::Now, false, true);
    AddCards(words, 3, Due::New, Due::New, false, true);
    // Four cards of another category, due in both directions, must not reach the counts.
    AddCards(other, 4, Due::Now, Due::Now);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Words"));

    const LearningProgressCounts counts = Read();
    EXPECT_EQ(counts.categoryName, "Words");
    EXPECT_EQ(counts.categoryId, words);
    EXPECT_EQ(counts.total, 10);
    EXPECT_TRUE(ShowsCategoryLine(counts));
    ExpectDirection(counts.forward, 3, 2, 3, 2, "forward");
    // Reverse: 5 excluded, then of the other 5: 1 due, 1 not due, 3 new.
    ExpectDirection(counts.reverse, 1, 1, 3, 5, "reverse");
}

TEST_F(LearningProgressCountsTest, CategoryLineOnlyFromTwoCards) {
    const std::int32_t id = AddCategory("Solo");
    // Cards add up across iterations, one per nonzero step, so the totals run 0, 1, 2 in one
    // category.
    for (const auto& [cards, shown] : {std::pair{0, false}, {1, false}, {2, true}}) {
        SCOPED_TRACE(cards);
        if (cards > 0) AddCards(id, 1, Due::New);
        const LearningProgressCounts counts = Read();
        EXPECT_EQ(counts.total, cards);
        EXPECT_EQ(ShowsCategoryLine(counts), shown);
    }
}

TEST_F(LearningProgressCountsTest, WithoutCategoriesCountsTheCardsOfNoCategory) {
    // Category -1 stands for no category. Both cards are due forward and new in reverse, so
    // forward shows 2 ready and reverse 2 waiting.
    AddCards(-1, 2, Due::Now, Due::New);
    const LearningProgressCounts counts = Read();
    EXPECT_EQ(counts.categoryId, -1);
    EXPECT_EQ(counts.categoryName, "Default");
    EXPECT_EQ(counts.total, 2);
    ExpectDirection(counts.forward, 2, 0, 0, 0, "forward");
    ExpectDirection(counts.reverse, 0, 0, 2, 0, "reverse");
}

TEST_F(LearningProgressCountsTest, UnreadableCountsFailAndLeaveTheResultAlone) {
    AddCards(AddCategory("Words"), 3, Due::Now);
    // After the rename the read fails; total keeps 42 and the name stays empty, so nothing was
    // written before the failure.
    BreakCardsTable();
    LearningProgressCounts counts;
    counts.total = 42;
    EXPECT_EQ(ReadLearningProgress(db, Now(), counts), -1);
    EXPECT_EQ(counts.total, 42);
    EXPECT_EQ(counts.categoryName, "");
}
