/*
 * Maps key codes to study actions, keeps a stepped score within 0 to 5, and turns wheel rotation
 * into whole steps while carrying the leftover rotation forward.
 */
#include "study/StudyInput.h"

#include <algorithm>

#include <wx/defs.h>

namespace dorvane {

StudyKeyAction MapStudyKey(int keyCode) {
    switch (keyCode) {
        case WXK_LEFT: return StudyKeyAction::Previous;
        case WXK_UP: return StudyKeyAction::ScoreUp;
        case WXK_DOWN: return StudyKeyAction::ScoreDown;
        case WXK_RIGHT:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: return StudyKeyAction::Next;
        default: return StudyKeyAction::PassOn;
    }
}

int SteppedScore(int score, int steps) { return std::clamp(score + steps, 0, 5); }

int WheelSteps::Add(int rotation, int delta) {
    // A zero or negative delta adds nothing to the remainder, and a zero delta would otherwise
    // never leave the loops.
    if (delta <= 0) return 0;
    mRemainder += rotation;
    int steps = 0;
    // With delta 120, rotation 250 from a zero remainder gives 2 steps and leaves 10.
    while (mRemainder >= delta) {
        mRemainder -= delta;
        ++steps;
    }
    while (mRemainder <= -delta) {
        mRemainder += delta;
        --steps;
    }
    return steps;
}

}  // namespace dorvane
