// The score-to-schedule arithmetic, with worked numbers. The clock is fixed
// and the random sequence restarted, so every jittered interval is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "store/Clock.h"
#include "store/Random.h"
#include "study/Scheduler.h"

namespace dorvane {
namespace {

// Fixed "now" in whole seconds, handed to SetNowForTesting in SetUp, so Now() and every elapsed
// time derived from it are exact.
constexpr std::int64_t kNow = 1700000000;  // seconds since 1970

// Builds a time from milliseconds since 1970 by taking kNow in milliseconds and subtracting the
// rounded offset; for example, 299.999 s becomes kNow*1000 - 299999 ms, which keeps the fraction
// so the truncation test can see it.
wxDateTime SecondsAgo(double seconds) {
    return wxDateTime(wxLongLong(kNow * 1000 - static_cast<std::int64_t>(std::llround(seconds * 1000))));
}

// Pins the clock and restarts the random sequence before each test, so every first draw is 41.
class RescheduleTest : public testing::Test {
protected:
    void SetUp() override {
        SetNowForTesting(kNow);
        SeedRandForTesting();
    }
    // Puts the real clock back (nullopt) and restarts the sequence, so no later test inherits the
    // fixed time or a partly used sequence.
    void TearDown() override {
        SetNowForTesting(std::nullopt);
        SeedRandForTesting();
    }

    // An introduced schedule reviewed elapsedSeconds before kNow, with last score 3; the default
    // difficulty 16 is the level where DifficultyFactor is exactly 1.0.
    static ReviewState Introduced(float interval, double elapsedSeconds, std::uint8_t difficulty = 16) {
        ReviewState state;
        state.Introduced = true;
        state.ReviewInterval = interval;
        state.LastReview = SecondsAgo(elapsedSeconds);
        state.Difficulty = difficulty;
        state.LastScore = 3;
        return state;
    }
};

// Each step below 16 multiplies by 1.1f and each step above divides by it, so 17 gives 0.9090909f;
// 0 gives 1.1f^16, about 4.595, and 32 gives about 0.2176; 33 would be 0.1978, but the result is
// clamped up to 0.2, and so is 255.
TEST(DifficultyFactorTest, StepsFromNeutralAndClamps) {
    struct Case { int difficulty; double expected; double tolerance; };
    const Case cases[] = {
        {16, 1.0, 0.0},
        {15, static_cast<double>(1.1f), 0.0},
        {14, static_cast<double>(1.1f) * static_cast<double>(1.1f), 0.0},
        {17, static_cast<double>(0.9090909f), 0.0},
        {0, 4.595, 0.001},
        {32, 0.2176, 0.0001},
        {33, 0.2, 0.0},  // 0.1978 before the lower clamp
        {255, 0.2, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The cases with zero tolerance use EXPECT_EQ, so the factor must match the double value
        // of the float product bit for bit; only the two far ends allow a tolerance.
        if (c.tolerance == 0.0) EXPECT_EQ(DifficultyFactor(static_cast<std::uint8_t>(c.difficulty)), c.expected);
        else EXPECT_NEAR(DifficultyFactor(static_cast<std::uint8_t>(c.difficulty)), c.expected, c.tolerance);
    }
    // The product is kept in double: sixteen float steps, not a float result.
    double product = 1.0;
    // Each multiplication promotes 1.1f to double and keeps the running product in double; the
    // equality then proves DifficultyFactor(0) builds its value the same way.
    for (int i = 0; i < 16; ++i) product *= 1.1f;
    EXPECT_EQ(DifficultyFactor(0), product);
}

// At neutral difficulty, scores 0 to 5 give 0, 0.25, 0.5, 1, 1.5 and 2; for scores 4 and 5, the
// part above 1 scales with DifficultyFactor, so score 4 at difficulty 15 gives 1 + 0.5*1.1f;
// scores outside 0..5, such as 6 and -1, give 1.0.
TEST(ScoreMultiplierTest, ByScore) {
    struct Case { int score; std::uint8_t difficulty; float expected; };
    const Case cases[] = {
        {0, 16, 0.0f}, {1, 16, 0.25f}, {2, 16, 0.5f}, {3, 16, 1.0f},
        {4, 16, 1.5f}, {5, 16, 2.0f},
        {4, 15, static_cast<float>(1.0 + 0.5 * static_cast<double>(1.1f))},
        {5, 0, static_cast<float>(1.0 + DifficultyFactor(0))},
        {6, 16, 1.0f}, {-1, 16, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(ScoreMultiplier(c.score, c.difficulty), c.expected);
    }
}

// RandomUnit divides one draw by 32768, so its value lies in [0, 1); after the restart, the first
// two draws are 41 and 18467, and the last restart leaves the sequence fresh for later tests.
TEST(RandomUnitTest, ScalesOneDrawIntoUnitRange) {
    SeedRandForTesting();
    EXPECT_EQ(RandomUnit(), 41.0 / 32768.0);
    EXPECT_EQ(RandomUnit(), 18467.0 / 32768.0);
    SeedRandForTesting();
}

TEST_F(RescheduleTest, NewCardGetsFirstReviewIntervals) {
    // A card never introduced counts 5 s as its elapsed time; every score
    // goes through the jitter (first draw 41, exponent -0.29925), and the
    // passes are then raised to their first-review minimums.
    struct Case { int score; float interval; int difficulty; };
    // Score 0 gives 0 s, which is floored to 1 s, and score 1 gives 5*0.25 = 1.25 s, which is then
    // jittered; scores 3 to 5 give jittered values below 3600, 14400 and 57600 s, so they are
    // raised to those minimums; fails raise difficulty to 17 and score 5 lowers it to 15.
    const Case cases[] = {
        {0, 1.0f, 17},                  // 0 s, floored at 1 s
        {1, 1.0158439874649048f, 17},   // 1.25 s jittered
        {2, 2.0316879749298096f, 17},   // 2.5 s jittered
        {3, 3600.0f, 16},
        {4, 14400.0f, 16},
        {5, 57600.0f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Restarted on each case, so every score sees the same first draw, 41.
        SeedRandForTesting();
        ReviewState state;  // LastReview is now, interval 5, difficulty 16
        RescheduleForScore(state, c.score);
        EXPECT_EQ(state.ReviewInterval, c.interval);
        EXPECT_EQ(state.Difficulty, c.difficulty);
        EXPECT_TRUE(state.Introduced);
        EXPECT_EQ(state.LastScore, c.score);
        EXPECT_EQ(state.LastReview, Now());
        EXPECT_EQ(state.ERC, 0);
        // The next draw after rescheduling is the second value of the sequence, which shows that
        // RescheduleForScore consumed one draw and no more.
        EXPECT_EQ(Rand(), 18467) << "exactly one draw is used";
    }
}

// There is no restart between iterations, so the three identical inputs take the successive draws
// and give three different intervals.
TEST_F(RescheduleTest, JitterFollowsTheRandomSequence) {
    // 300 s after a review with interval 100, score 3 carries 300 s into the
    // jitter; the draws 41, 18467, 6334 give these intervals in turn.
    const float expected[] = {243.80255126953125f, 308.03692626953125f, 264.0738525390625f};
    for (float interval : expected) {
        ReviewState state = Introduced(100.0f, 300.0);
        RescheduleForScore(state, 3);
        EXPECT_EQ(state.ReviewInterval, interval);
    }
}

TEST_F(RescheduleTest, EasyScoresScaleByDifficulty) {
    struct Case { int score; std::uint8_t difficulty; float interval; int newDifficulty; };
    // Difficulty 10: F = 1.1f^6 = 1.77156; 1000 s elapsed, interval 100.
    const Case cases[] = {
        {5, 10, 2252.37890625f, 9},   // 1000 x 2.77156, draw 41
        {4, 10, 1532.5269775390625f, 10},  // 1000 x 1.88578, draw 41
    };
    // Here F = 1.77156, so score 5 multiplies by 1 + F = 2.77156 and score 4 by 1 + 0.5F =
    // 1.88578, both jittered by draw 41; only score 5 lowers the difficulty, from 10 to 9, because
    // 1000 s elapsed has reached the interval of 100 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        SeedRandForTesting();
        ReviewState state = Introduced(100.0f, 1000.0, c.difficulty);
        RescheduleForScore(state, c.score);
        EXPECT_EQ(state.ReviewInterval, c.interval);
        EXPECT_EQ(state.Difficulty, c.newDifficulty);
    }
}

// Elapsed time 299.999 s counts as 299 s, giving 242.99 s, not the 243.80 s that 300 s gives with
// the same draw.
TEST_F(RescheduleTest, ElapsedTimeIsTruncatedToWholeSeconds) {
    ReviewState state = Introduced(100.0f, 299.999);
    RescheduleForScore(state, 3);
    EXPECT_EQ(state.ReviewInterval, 242.9898681640625f);  // 299 s, draw 41
}

// Elapsed 100 s is below the interval 1000.75 s, so every pass returns the interval unchanged,
// fraction included, and difficulty stays 16.
TEST_F(RescheduleTest, PassBeforeIntervalKeepsItExactlyWithoutADraw) {
    for (int score : {3, 4, 5}) {
        SCOPED_TRACE(score);
        SeedRandForTesting();
        ReviewState state = Introduced(1000.75f, 100.0);
        RescheduleForScore(state, score);
        EXPECT_EQ(state.ReviewInterval, 1000.75f);
        EXPECT_EQ(state.Difficulty, 16) << "an early pass leaves the difficulty";
        // The first draw, 41, is still the next one, so the early pass consumed nothing from the
        // sequence.
        EXPECT_EQ(Rand(), 41) << "no draw was used";
    }
}

// A late fail would compute 1000*0.25 or 1000*0.5, both above 100, but the interval is never
// lengthened and no draw is taken.
TEST_F(RescheduleTest, FailAfterIntervalNeverLengthensIt) {
    for (int score : {1, 2}) {
        SCOPED_TRACE(score);
        SeedRandForTesting();
        ReviewState state = Introduced(100.0f, 1000.0);
        RescheduleForScore(state, score);
        EXPECT_EQ(state.ReviewInterval, 100.0f);
        EXPECT_EQ(Rand(), 41);
    }
}

// Score 0 always gives 1 s, even from a 1e9 s interval; unlike the early passes and late fails, it
// still takes one draw, so 18467 comes next.
TEST_F(RescheduleTest, ScoreZeroAlwaysGivesOneSecondAndUsesADraw) {
    for (float interval : {1.0f, 100.0f, 1e9f}) {
        SCOPED_TRACE(interval);
        SeedRandForTesting();
        ReviewState state = Introduced(interval, 5000.0);
        RescheduleForScore(state, 0);
        EXPECT_EQ(state.ReviewInterval, 1.0f);
        EXPECT_EQ(Rand(), 18467);
    }
}

TEST_F(RescheduleTest, ShortIntervalIsRaisedToOneSecondBeforeUse) {
    // 0.25 s becomes 1 s; a pass with no time elapsed keeps that 1 s.
    ReviewState state = Introduced(0.25f, 0.0);
    RescheduleForScore(state, 3);
    EXPECT_EQ(state.ReviewInterval, 1.0f);
    // The 1 s result came without a jitter draw.
    EXPECT_EQ(Rand(), 41);
}

// A fail (0 to 2) before twice the interval adds one, or lifts anything below 16 to 16, but never
// goes past 32, and a value already above 32 stays. A fail at or after twice the interval changes
// nothing. Score 5 lowers by one only once the interval has passed, never below 0. Scores 3 and 4
// never change it.
TEST_F(RescheduleTest, DifficultyRules) {
    struct Case { const char* what; std::uint8_t difficulty; int score; double elapsed; float interval; int expected; };
    const Case cases[] = {
        {"fail within twice the interval lifts an easy card to neutral", 10, 0, 50, 100, 16},
        {"fail within twice the interval adds one", 20, 1, 150, 100, 21},
        {"fail at the ceiling stays", 32, 2, 50, 100, 32},
        {"fail above the ceiling stays", 40, 0, 50, 100, 40},
        {"fail after more than twice the interval is forgiven", 20, 0, 250, 100, 20},
        {"fail at exactly twice the interval is forgiven", 20, 2, 200, 100, 20},
        {"perfect at the interval lowers by one", 20, 5, 100, 100, 19},
        {"perfect never goes below zero", 0, 5, 500, 100, 0},
        {"perfect answered early stays", 20, 5, 99, 100, 20},
        {"score 3 leaves it", 20, 3, 500, 100, 20},
        {"score 4 leaves it", 20, 4, 500, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewState state = Introduced(c.interval, c.elapsed, c.difficulty);
        RescheduleForScore(state, c.score);
        EXPECT_EQ(state.Difficulty, c.expected);
    }
}

TEST_F(RescheduleTest, FirstReviewMinimumOnlyRaises) {
    // A never-introduced card whose interval is already above the minimum
    // keeps it: the pass rule holds it at 20000 s, and the minimum only
    // raises smaller intervals.
    ReviewState state;
    state.ReviewInterval = 20000.0f;
    RescheduleForScore(state, 3);
    EXPECT_EQ(state.ReviewInterval, 20000.0f);
}

// The return value says whether the card was due under the schedule it had before the score:
// elapsed whole seconds at least the interval, with the interval first raised to 1 s and its
// fraction dropped. So 100.9 counts as 100 and is due at 100 s, while 0.2 becomes 1 and is not due
// at 0 s.
TEST_F(RescheduleTest, DueTestUsesTheOldScheduleAndWholeSeconds) {
    struct Case { const char* what; float interval; double elapsed; bool due; };
    const Case cases[] = {
        {"next review exactly now", 100.0f, 100.0, true},
        {"overdue", 100.0f, 500.0, true},
        {"one second early", 100.0f, 99.0, false},
        {"fraction of the interval dropped", 100.9f, 100.0, true},
        {"short interval raised to one second first", 0.2f, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewState state = Introduced(c.interval, c.elapsed);
        EXPECT_EQ(RescheduleForScore(state, 3), c.due);
    }
}

// Rescheduling stamps LastReview with Now() and records the score, but leaves the early-review
// counter ERC at 7; that counter is kept by the study model, not here.
TEST_F(RescheduleTest, WritesNowAndScoreButNotTheCounter) {
    ReviewState state = Introduced(100.0f, 50.0);
    state.ERC = 7;
    RescheduleForScore(state, 4);
    EXPECT_EQ(state.LastReview, Now());
    EXPECT_EQ(state.LastScore, 4);
    EXPECT_EQ(state.ERC, 7);
    EXPECT_TRUE(state.Introduced);
}

}  // namespace
}  // namespace dorvane
