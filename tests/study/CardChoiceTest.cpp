// Which card the scheduler chooses next: the most overdue due card, else the
// new card first in introduction order, else the introduced card with the
// lowest early-review counter, with the introduction of new cards during
// review and every tie-break.
#include <limits>

#include "tests/study/StudyFixture.h"

namespace dorvane {
namespace {

using test::kStudyNow;

// Fixture for the card-choice tests: StudyFixture supplies the store and the card builders, and
// Choose wraps ChooseNextCard so that each test compares only the result code, the chosen front
// and the direction.
class CardChoiceTest : public test::StudyFixture {
protected:
    // The defaults (-1 and None) stay in place when ChooseNextCard leaves the result or the
    // direction unwritten.
    struct Choice {
        int result = -1;
        wxString front;
        ReviewDirection direction = ReviewDirection::None;
    };

    // Passes in a fresh FlashCard and copies only its Front out, so a test sees an empty front
    // when no card was chosen.
    Choice Choose(StudyModel& model) {
        Choice choice;
        FlashCard card;
        choice.result = model.ChooseNextCard(card, choice.direction);
        choice.front = card.Front;
        return choice;
    }
};

// The ratios are elapsed over interval: 300/100 = 3, 400/100 = 4 and 2000/1000 = 2. "not due" has
// an interval of 1e6 s, so its next review is still far ahead and it cannot win.
TEST_F(CardChoiceTest, ReadyCardWithTheLargestOverdueRatioWins) {
    Add(Due("ratio 3", 100.0f, 300));
    Add(Due("ratio 4", 100.0f, 400));
    Add(Due("ratio 2", 1000.0f, 2000));
    Add(Due("not due", 1e6f, 400));
    auto model = Model();
    const Choice choice = Choose(*model);
    EXPECT_EQ(choice.result, 0);
    EXPECT_EQ(choice.front, "ratio 4");
    EXPECT_EQ(choice.direction, ReviewDirection::Forward);
}

TEST_F(CardChoiceTest, ReadyCardTieBreaks) {
    struct Case {
        const char* what;
        std::vector<FlashCard> cards;
        int directions;
        const char* expected;
        ReviewDirection direction;
    };
    // Two cards with ratio 4: "early" has the earlier next review (now - 600).
    const Case cases[] = {
        {"equal ratios keep the earlier next review",
         {Due("late", 100.0f, 400), Due("early", 200.0f, 800)},
         kForwardDirectionBit, "early", ReviewDirection::Forward},
        {"forward before reverse on equal ratios",
         {DueReverse("reverse", 100.0f, 400), Due("forward", 100.0f, 400)},
         kForwardDirectionBit | kReverseDirectionBit, "forward", ReviewDirection::Forward},
        {"a strictly greater reverse ratio wins",
         {DueReverse("reverse", 100.0f, 401), Due("forward", 100.0f, 400)},
         kForwardDirectionBit | kReverseDirectionBit, "reverse", ReviewDirection::Reverse},
        {"a ratio one float greater wins, also from a later row",
         {Due("three", 2000000.0f, 6000000), Due("three and a bit", 999999.9375f, 3000000)},
         kForwardDirectionBit, "three and a bit", ReviewDirection::Forward},
        {"an interval below one second beats every ratio",
         {Due("huge ratio", 1.0f, 100000), Due("short", 0.5f, 3)},
         kForwardDirectionBit, "short", ReviewDirection::Forward},
        {"between two short intervals the earlier row stays",
         {Due("short later", 0.5f, 3), Due("short earlier", 0.25f, 10)},
         kForwardDirectionBit, "short earlier", ReviewDirection::Forward},
        {"only the studied direction counts",
         {DueReverse("reverse", 100.0f, 900), Due("forward", 100.0f, 400)},
         kForwardDirectionBit, "forward", ReviewDirection::Forward},
        {"reverse study reads reverse schedules",
         {DueReverse("reverse", 100.0f, 200), Due("forward", 100.0f, 900)},
         kReverseDirectionBit, "reverse", ReviewDirection::Reverse},
    };
    // Each case clears the Cards table and builds a new model with its own direction bits, so no
    // case sees rows or model state from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        for (const FlashCard& card : c.cards) Add(card);
        auto model = Model(c.directions);
        const Choice choice = Choose(*model);
        EXPECT_EQ(choice.result, 0);
        EXPECT_EQ(choice.front, c.expected);
        EXPECT_EQ(choice.direction, c.direction);
    }
}

// Due(100, 100) puts the next review at exactly now. A card is ready only when its next review is
// strictly before now, so the ready scan finds nothing.
TEST_F(CardChoiceTest, CardDueExactlyNowIsNotReady) {
    Add(Due("due now", 100.0f, 100));
    auto model = Model();
    FlashCardList list;
    ReviewDirection direction = ReviewDirection::None;
    float smallest = 0.0f;
    // A cutoff of 0 asks only for cards due now. The call still succeeds, but it leaves the list
    // empty and the direction untouched.
    EXPECT_EQ(model->SelectReadyCard(list, direction, 0, smallest), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(direction, ReviewDirection::None) << "no choice, no direction";
    // It is the one introduced card, so it comes as an early review.
    EXPECT_EQ(Choose(*model).front, "due now");
}

// The excluded card has its forward side switched off, and the other card belongs to a category
// the model does not study. Both would beat "mine" on ratio (9 against 2), so choosing "mine"
// shows that both rows were skipped.
TEST_F(CardChoiceTest, ExcludedAndOtherCategoryCardsAreNeverReady) {
    FlashCard excluded = Due("excluded", 100.0f, 900);
    excluded.ForwardX = true;
    Add(excluded);
    ASSERT_EQ(db->CategoryInsert("Other"), 0);
    FlashCard other = Due("other category", 100.0f, 900);
    other.CategoryId = CategoryIdOf("Other");
    Add(other);
    Add(Due("mine", 100.0f, 200));
    auto model = Model();
    EXPECT_EQ(Choose(*model).front, "mine");
}

// The cutoff widens the rows that count toward the smallest interval, but it never widens the list
// of ready cards.
TEST_F(CardChoiceTest, SmallestIntervalCountsEveryRowWithinTheCutoff) {
    Add(Due("due", 600.0f, 700));
    Add(Due("due in 100 s", 50.0f, -50));      // next review now + 100
    // Its last review lies 3590 s ahead, so its next review is at now + 3600, past the 300 s
    // cutoff, and its 10 s interval does not count.
    Add(Due("due in an hour", 10.0f, -3590));  // beyond a 300 s cutoff
    auto model = Model();
    FlashCardList list;
    ReviewDirection direction = ReviewDirection::None;
    float smallest = 0.0f;
    ASSERT_EQ(model->SelectReadyCard(list, direction, 300, smallest), 0);
    // The smallest interval is 50, from the row due in 100 s. The 10 s row is excluded because it
    // lies past the cutoff.
    EXPECT_EQ(smallest, 50.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Front, "due");
    EXPECT_EQ(list.front().Back, "due back") << "the winner is read whole";

    // With a cutoff of 0, only the row that is ready now counts, so the smallest interval becomes
    // its 600.
    ASSERT_EQ(model->SelectReadyCard(list, direction, 0, smallest), 0);
    EXPECT_EQ(smallest, 600.0f);
}

// The rows are inserted out of order, so the lowest introduction order must win, not the first
// row.
TEST_F(CardChoiceTest, NewCardByIntroductionOrder) {
    Add(NewCard("third", 3));
    Add(NewCard("first", 1));
    Add(NewCard("second", 2));
    auto model = Model();
    const Choice choice = Choose(*model);
    EXPECT_EQ(choice.front, "first");
    EXPECT_EQ(choice.direction, ReviewDirection::Forward);
}

// Each card is new in only one direction, because the other side is switched off. The reverse side
// has order 2 and the forward side has order 3, so reverse wins on order alone.
TEST_F(CardChoiceTest, NewCardInBothDirections) {
    FlashCard forward = NewCard("forward", 3);
    forward.ReverseX = true;
    FlashCard reverse = NewCard("reverse", 2);
    reverse.ForwardX = true;
    Add(forward);
    Add(reverse);
    auto model = Model(kForwardDirectionBit | kReverseDirectionBit);
    const Choice choice = Choose(*model);
    EXPECT_EQ(choice.front, "reverse");
    EXPECT_EQ(choice.direction, ReviewDirection::Reverse);
    // The next draw is still 41, the first of the seeded sequence, so the choice took no draw from
    // the generator.
    EXPECT_EQ(Rand(), 41) << "different orders need no coin";
}

TEST_F(CardChoiceTest, EqualIntroductionOrdersAreDecidedByTheCoin) {
    FlashCard forward = NewCard("forward", 2);
    forward.ReverseX = true;
    FlashCard reverse = NewCard("reverse", 2);
    reverse.ForwardX = true;
    Add(forward);
    Add(reverse);
    auto model = Model(kForwardDirectionBit | kReverseDirectionBit);
    // The draws 41 and 18467 give 0.0013 (forward) and 0.5636 (reverse).
    SeedRandForTesting();
    // The two Choose calls use consecutive draws from one model, so swapping them would swap the
    // expected directions.
    EXPECT_EQ(Choose(*model).direction, ReviewDirection::Forward);
    EXPECT_EQ(Choose(*model).direction, ReviewDirection::Reverse);
}

// Neither card is due (its next review is 1000 - elapsed seconds ahead), so each case goes down
// the early-review path.
TEST_F(CardChoiceTest, EarlyReviewTieBreaks) {
    struct Case {
        const char* what;
        FlashCard forward;
        FlashCard reverse;
        const char* expected;
    };
    // Builds a card scheduled on one side with the given interval, elapsed time and early-review
    // counter, and switches off the other side, so each card can be reviewed in one direction
    // only.
    auto early = [this](const char* front, bool reverse, float interval, std::int64_t elapsed, int erc) {
        FlashCard card = NewCard(front);
        Schedule(reverse ? card.Reverse : card.Forward, interval, elapsed, erc);
        (reverse ? card.ForwardX : card.ReverseX) = true;
        return card;
    };
    const Case cases[] = {
        {"lower counter wins", early("f", false, 1000, 10, 3), early("r", true, 1000, 10, 2), "r"},
        {"equal counters: earlier next review wins", early("f", false, 1000, 20, 2),
         early("r", true, 1000, 10, 2), "f"},
        {"equal counters: earlier next review wins in reverse", early("f", false, 1000, 10, 2),
         early("r", true, 1000, 500, 2), "r"},
        {"everything equal: the coin (draw 41) says forward", early("f", false, 1000, 10, 2),
         early("r", true, 1000, 10, 2), "f"},
    };
    // Both cards go into an emptied table, so each case compares exactly one forward side against
    // one reverse side.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        Add(c.forward);
        Add(c.reverse);
        // The generator is seeded both before and after the model is built, so Choose starts from
        // draw 41 even if building the model drew a number.
        SeedRandForTesting();
        auto model = Model(kForwardDirectionBit | kReverseDirectionBit);
        SeedRandForTesting();
        EXPECT_EQ(Choose(*model).front, c.expected);
    }
}

// No card is due because every interval is 1e6. Counter 1 beats counter 5. Between the two
// counter-1 cards, elapsed 20 puts the next review at now + 999980, which is sooner than now +
// 999990.
TEST_F(CardChoiceTest, EarlyReviewByLowestCounterThenNextReview) {
    Add(Due("counter 5", 1e6f, 10, 5));
    Add(Due("counter 1 later", 1e6f, 10, 1));
    Add(Due("counter 1 sooner", 1e6f, 20, 1));
    auto model = Model();
    EXPECT_EQ(Choose(*model).front, "counter 1 sooner");
}

// One model sees rows added after it was built, so the store is read again on every choice.
TEST_F(CardChoiceTest, ReadyThenNewThenEarly) {
    auto model = Model();
    EXPECT_EQ(Choose(*model).result, -1) << "nothing at all";

    Add(Due("early", 1e6f, 10));
    EXPECT_EQ(Choose(*model).front, "early");
    Add(NewCard("new"));
    EXPECT_EQ(Choose(*model).front, "new");
    Add(Due("ready", 100.0f, 200));
    EXPECT_EQ(Choose(*model).front, "ready");
}

// With introduction on, a new card goes ahead unless some card due within the threshold has an
// interval no longer than the threshold.
TEST_F(CardChoiceTest, IntroductionDuringReview) {
    struct Case {
        const char* what;
        bool introduce;
        std::int32_t threshold;
        float interval;        // of the one introduced card
        std::int64_t elapsed;  // since its last review
        const char* expected;
    };
    // Worked cases: an elapsed time of 500 with an interval of 600 puts the due time at now + 100,
    // inside 180. An elapsed time of -500 puts it at now + 600, outside 180. An interval of 180
    // equals the threshold, which keeps the due card first.
    const Case cases[] = {
        {"off: the due card first", false, 180, 600.0f, 700, "ready"},
        {"due card with a longer interval than the threshold", true, 180, 600.0f, 700, "new"},
        {"card due within the threshold with a long interval", true, 180, 600.0f, 500, "new"},
        {"due card with a shorter interval than the threshold", true, 180, 100.0f, 200, "ready"},
        {"interval equal to the threshold", true, 180, 180.0f, 200, "ready"},
        {"nothing due within the threshold", true, 180, 100.0f, -500, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards"), 0);
        Add(Due("ready", c.interval, c.elapsed));
        Add(NewCard("new"));
        auto model = Model();
        model->SetIntroduceDuringReview(c.introduce);
        model->SetIntroductionThreshold(c.threshold);
        EXPECT_EQ(Choose(*model).front, c.expected);
    }
}

TEST_F(CardChoiceTest, ShortIntervalWithinTheThresholdHoldsNewCardsBack) {
    // A card becoming due within the threshold with a short interval keeps
    // new cards waiting; the ready card due now comes first.
    Add(Due("ready", 600.0f, 700));
    Add(Due("soon", 100.0f, 50));  // due in 50 s
    Add(NewCard("new"));
    auto model = Model();
    model->SetIntroduceDuringReview(true);
    model->SetIntroductionThreshold(180);
    // "soon" is due within 180 s and has a 100 s interval, which is no longer than the threshold,
    // so the new card waits. "ready" (700/600) is the only card due now.
    EXPECT_EQ(Choose(*model).front, "ready");
}

TEST_F(CardChoiceTest, HugeThresholdStillFindsDueCards) {
    // now + threshold lies past the largest storable time; the cutoff is
    // held at that time instead of matching nothing.
    Add(Due("due", 100.0f, 500, 3));
    // Its next review is about 1e6 s ahead, which still falls under the held cutoff, so its
    // interval also enters the smallest-interval scan.
    Add(Due("not due", 1e6f, 10, 0));
    auto model = Model();
    model->SetIntroduceDuringReview(true);
    model->SetIntroductionThreshold(std::numeric_limits<std::int32_t>::max());
    FlashCardList list;
    ReviewDirection direction = ReviewDirection::None;
    float smallest = 0.0f;
    ASSERT_EQ(model->SelectReadyCard(list, direction, std::numeric_limits<std::int32_t>::max(), smallest), 0);
    // 100 is the smaller of the two intervals. The list still holds only the card that is due now.
    EXPECT_EQ(smallest, 100.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Front, "due");
    EXPECT_EQ(Choose(*model).front, "due");
}

// "good" has a ratio of 200/100 = 2. The raw row, last reviewed 900 s ago with an interval of 100,
// has a ratio of 9, so it is picked first and its id cannot be read.
TEST_F(CardChoiceTest, UnreadableWinnerFailsTheChoice) {
    // A row whose id is no card id cannot be read; a scan that does not
    // pick it still works.
    Add(Due("good", 100.0f, 200));
    ASSERT_EQ(db->ExecuteSql("INSERT INTO Cards (CardId, Front, CategoryId, ForwardX, ReverseX, Introduced, "
                             "LastReview, NextReview, ReviewInterval, ERC, RIntroduced) VALUES ('not an id', "
                             "'bad', " + wxString::Format("%d, 0, 0, 1, %lld, %lld, 100.0, 0, 0)", category,
                                                          static_cast<long long>(kStudyNow - 900),
                                                          static_cast<long long>(kStudyNow - 800))),
              0);
    auto model = Model();
    EXPECT_EQ(Choose(*model).result, -1) << "the unreadable card is the most overdue";
    // Moving both times 750 s later leaves a last review 150 s ago, a ratio of 1.5, so "good" wins
    // and no read of the bad row is needed.
    ASSERT_EQ(db->ExecuteSql("UPDATE Cards SET LastReview = LastReview + 750, NextReview = NextReview + 750 "
                             "WHERE Front = 'bad'"),
              0);
    EXPECT_EQ(Choose(*model).front, "good");
}

// A model built over a null store chooses nothing and reports -1.
TEST_F(CardChoiceTest, NoStoreNoChoice) {
    StudyModel model(nullptr);
    EXPECT_EQ(Choose(model).result, -1);
}

}  // namespace
}  // namespace dorvane
