#pragma once
// What the study view makes of the keyboard and the mouse wheel, without a
// window: which keys it uses, a key held down acting once, and wheel
// rotation gathered into whole score steps.
#include <set>

namespace dorvane {

enum class StudyKeyAction {
    PassOn,     // not the study view's: left to the menus and the window
    Previous,   // Left: back one step, without the rescore question
    ScoreUp,    // Up
    ScoreDown,  // Down
    Next,       // Right, Enter, keypad Enter
};

StudyKeyAction MapStudyKey(int keyCode);

// A score moved by a number of steps, kept within 0 to 5.
int SteppedScore(int score, int steps);

// Keys pressed and not yet released: the key's repeats while it is held do
// nothing.
class HeldKeys {
public:
    // True when the key was not held already (and is held from now on).
    bool Press(int keyCode) { return mKeys.insert(keyCode).second; }
    void Release(int keyCode) { mKeys.erase(keyCode); }
    void Clear() { mKeys.clear(); }

private:
    std::set<int> mKeys;
};

// Wheel rotation in whole steps of the wheel's delta; what is left over
// counts toward the next event, in either direction.
class WheelSteps {
public:
    // Positive steps for rotation away from the user.
    int Add(int rotation, int delta);

private:
    int mRemainder = 0;
};

}  // namespace dorvane
