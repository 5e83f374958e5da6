/*
 * A linear congruential generator whose shared state advances by compare-and-swap, so concurrent
 * callers each take one distinct step.
 */
#include "store/Random.h"

#include <atomic>

namespace dorvane {
namespace {
std::atomic<std::uint32_t> gState{1};
}

int Rand() {
    std::uint32_t next;
    std::uint32_t current = gState.load(std::memory_order_relaxed);
    do {
        next = current * 214013u + 2531011u;
    } while (!gState.compare_exchange_weak(current, next, std::memory_order_relaxed));
    // The result is bits 16 to 30 of the new state, giving 0 to 32767.
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void SeedRandForTesting(std::uint32_t state) { gState.store(state, std::memory_order_relaxed); }

}  // namespace dorvane
