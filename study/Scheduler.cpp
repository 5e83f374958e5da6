#include "study/Scheduler.h"

#include <cmath>

#include "store/Clock.h"
#include "store/Random.h"

namespace dorvane {
namespace {

std::int64_t Milliseconds(const wxDateTime& time) { return time.GetValue().GetValue(); }

}  // namespace

double DifficultyFactor(std::uint8_t difficulty) {
    double factor = 1.0;
    if (difficulty < schedule::kNeutralDifficulty) {
        for (int i = difficulty; i < schedule::kNeutralDifficulty; ++i) factor *= 1.1f;
    } else {
        for (int i = schedule::kNeutralDifficulty; i < difficulty; ++i) factor *= 0.9090909f;
    }
    if (factor > 5.0) return 5.0;
    if (factor < 0.2) return 0.2;
    return factor;
}

double RandomUnit() { return Rand() * 3.0517578125e-5; }

float ScoreMultiplier(int score, std::uint8_t difficulty) {
    switch (score) {
        case 0: return 0.0f;
        case 1: return 0.25f;
        case 2: return 0.5f;
        case 3: return 1.0f;
        case 4: return static_cast<float>(1.0 + 0.5 * DifficultyFactor(difficulty));
        case 5: return static_cast<float>(1.0 + DifficultyFactor(difficulty));
        default: return 1.0f;
    }
}

float schedule::FirstReviewMinimum(int score) {
    switch (score) {
        case 3: return 3600.0f;
        case 4: return 14400.0f;
        case 5: return 57600.0f;
        default: return 0.0f;
    }
}

bool RescheduleForScore(ReviewState& state, int score) {
    // A NaN interval is kept as it is; only a short one is raised.
    const float interval = state.ReviewInterval < schedule::kMinimumInterval ? schedule::kMinimumInterval
                                                                           : state.ReviewInterval;
    state.ReviewInterval = interval;

    float elapsed = static_cast<float>((Milliseconds(Now()) - Milliseconds(state.LastReview)) / 1000);
    if (!state.Introduced) elapsed = schedule::kNewCardElapsed;

    const float multiplier = ScoreMultiplier(score, state.Difficulty);
    float next = elapsed * multiplier;
    if (multiplier >= 1.0f && next < interval) {
        next = interval;  // a pass never shortens the interval
    } else if (multiplier < 1.0f && next > interval) {
        next = interval;  // a fail never lengthens it
    } else {
        const float exponent = static_cast<float>(Rand()) * schedule::kJitterScale - schedule::kJitterOffset;
        next = static_cast<float>(next * std::pow(2.0, static_cast<double>(exponent)));
    }
    if (next < schedule::kMinimumInterval) next = schedule::kMinimumInterval;

    std::uint8_t difficulty = state.Difficulty;
    if (score == 5 && elapsed >= interval && difficulty > 0) {
        --difficulty;
    } else if (score < 3 && 2.0f * interval > elapsed) {
        if (difficulty < schedule::kNeutralDifficulty) difficulty = schedule::kNeutralDifficulty;
        else if (difficulty < schedule::kHardestDifficulty) ++difficulty;
    }

    if (!state.Introduced && score >= 3 && score <= 5) {
        const float minimum = schedule::FirstReviewMinimum(score);
        if (next <= minimum) next = minimum;
    }

    const wxDateTime now = Now();
    const bool wasDue = GetNextReview(state) <= now;

    state.Introduced = true;
    state.ReviewInterval = next;
    state.LastReview = now;
    state.LastScore = static_cast<std::uint8_t>(score);
    state.Difficulty = difficulty;
    return wasDue;
}

}  // namespace dorvane
