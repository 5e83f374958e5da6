// The study view's keys and wheel, without a window.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include "study/StudyInput.h"

namespace dorvane {
namespace {

// Only the four arrow keys and the two Enter keys map to actions; every other key in the table,
// including the numpad left arrow, maps to PassOn and is left to the window.
TEST(StudyInput, MapsTheStudyKeysAndPassesEveryOtherOn) {
    const struct {
        int key;
        StudyKeyAction action;
    } cases[] = {
        {WXK_LEFT, StudyKeyAction::Previous},     {WXK_UP, StudyKeyAction::ScoreUp},
        {WXK_DOWN, StudyKeyAction::ScoreDown},    {WXK_RIGHT, StudyKeyAction::Next},
        {WXK_RETURN, StudyKeyAction::Next},       {WXK_NUMPAD_ENTER, StudyKeyAction::Next},
        {WXK_DELETE, StudyKeyAction::PassOn},     {WXK_TAB, StudyKeyAction::PassOn},
        {WXK_ESCAPE, StudyKeyAction::PassOn},     {WXK_SPACE, StudyKeyAction::PassOn},
        {'E', StudyKeyAction::PassOn},            {WXK_F1, StudyKeyAction::PassOn},
        {WXK_NUMPAD_LEFT, StudyKeyAction::PassOn}, {WXK_CONTROL, StudyKeyAction::PassOn},
    };
    for (const auto& c : cases) EXPECT_EQ(MapStudyKey(c.key), c.action) << "key " << c.key;
}

// SteppedScore adds the steps and clamps to 0..5, so 2 + 7 gives 5, 4 - 9 gives 0, and zero steps
// leaves the score as it was.
TEST(StudyInput, ScoreStepsStayWithinZeroToFive) {
    const struct {
        int score, steps, expected;
    } cases[] = {{3, 1, 4}, {3, -1, 2}, {5, 1, 5}, {0, -1, 0}, {2, 7, 5}, {4, -9, 0}, {1, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(SteppedScore(c.score, c.steps), c.expected) << c.score << " " << c.steps;
}

// Press returns true only for a key that is not already held, so auto-repeat of a held key is
// ignored while other keys still act; Release frees one key and Clear frees all of them.
TEST(StudyInput, AHeldKeyActsOnceUntilReleased) {
    HeldKeys keys;
    EXPECT_TRUE(keys.Press(WXK_RIGHT));
    EXPECT_FALSE(keys.Press(WXK_RIGHT)) << "the key's repeat";
    EXPECT_TRUE(keys.Press(WXK_UP)) << "another key is not held";
    keys.Release(WXK_RIGHT);
    EXPECT_TRUE(keys.Press(WXK_RIGHT));
    keys.Clear();
    EXPECT_TRUE(keys.Press(WXK_UP));
    EXPECT_TRUE(keys.Press(WXK_RIGHT));
}

// Add returns the whole steps in rotation/delta and carries the remainder into the next call, so
// two 60s with a delta of 120 make one step.
TEST(StudyInput, WheelRotationCountsWholeStepsAndKeepsTheRest) {
    WheelSteps wheel;
    EXPECT_EQ(wheel.Add(120, 120), 1);
    EXPECT_EQ(wheel.Add(-240, 120), -2);
    EXPECT_EQ(wheel.Add(360, 120), 3);
    // Half steps: one step for every two in the same direction.
    EXPECT_EQ(wheel.Add(60, 120), 0);
    EXPECT_EQ(wheel.Add(60, 120), 1);
    EXPECT_EQ(wheel.Add(-60, 120), 0) << "a half step down is pending";
    EXPECT_EQ(wheel.Add(-60, 120), -1);
    // A rest carried across a change of direction cancels out.
    EXPECT_EQ(wheel.Add(50, 120), 0);
    EXPECT_EQ(wheel.Add(-50, 120), 0);
    EXPECT_EQ(wheel.Add(-120, 120), -1);
    // With a delta of 0, Add yields no steps at all.
    EXPECT_EQ(wheel.Add(120, 0), 0) << "a wheel without a delta does nothing";
}

}  // namespace
}  // namespace dorvane
