#pragma once
#include <cstdint>

namespace dorvane {

// The scheduler's random source: 0 to 32767, never seeded, so every run of
// the program draws the same sequence (41, 18467, 6334, ...).
int Rand();

// Restarts the sequence (state 1 is the program's start).
void SeedRandForTesting(std::uint32_t state = 1);

}  // namespace dorvane
