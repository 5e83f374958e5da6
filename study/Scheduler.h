#pragma once
// The arithmetic of spaced repetition: how a score turns into the next
// interval, difficulty and last review of one direction's schedule. The
// choice of the next card and the early-review counter need the card store
// and live in StudyModel (study/StudyModel.h).
#include <cstdint>

#include "store/FlashCard.h"

namespace dorvane {

// Interval scale for a difficulty: 1.0 at the neutral 16, growing by the
// float 1.1 per step below it and shrinking by the float 0.9090909 per step
// above it, product kept in double, clamped to [0.2, 5.0].
double DifficultyFactor(std::uint8_t difficulty);

// One draw of Rand() scaled into [0, 1).
double RandomUnit();

// How much of the elapsed time a score carries into the next interval:
// 0, 0.25, 0.5, 1 for scores 0 to 3; 1 + F/2 and 1 + F for 4 and 5 (F the
// difficulty factor); 1 for anything else.
float ScoreMultiplier(int score, std::uint8_t difficulty);

namespace schedule {
inline constexpr float kMinimumInterval = 1.0f;
inline constexpr float kNewCardElapsed = 5.0f;
inline constexpr float kJitterScale = 1.8310548e-5f;  // 0.6 / 32768 as a float
inline constexpr float kJitterOffset = 0.3f;
inline constexpr std::uint8_t kNeutralDifficulty = 16;
inline constexpr std::uint8_t kHardestDifficulty = 32;
inline constexpr float kLargestInterval = 3.4028235e38f;
inline constexpr std::int32_t kLargestEarlyReviewCounter = 2147483647;
// First interval of a card answered 3, 4 or 5 on its introduction.
float FirstReviewMinimum(int score);
}  // namespace schedule

// Reschedules one direction for a score, leaving the early-review counter
// alone: the interval is floored at 1 s (and written back at once), the
// elapsed time (5 s for a card never introduced) times the score's multiplier
// gives the new interval, jittered by 2^x with x drawn from Rand() unless the
// interval would grow on a fail or shrink on a pass; then the difficulty, the
// first-review minimums, and Introduced, LastReview (now), LastScore.
// Returns true when the card was due (its old next review at or before now).
bool RescheduleForScore(ReviewState& state, int score);

}  // namespace dorvane
