/*
 * One 32-bit state, starting at 1 so that an unseeded run repeats its sequence, is shared by srand
 * and rand.
 */
#include "common/random.h"

#include "common/environment.h"

namespace taldoru {
namespace {

std::uint32_t g_state = 1;

}  // namespace

void srand(std::uint32_t seed) {
    g_state = seed;
}

int rand() {
    g_state = g_state * 214013u + 2531011u;
    // The 15-bit mask keeps every result within 0 to kRandMax.
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void SeedFromClock(const Environment& environment) {
    srand(environment.Seed());
}

}  // namespace taldoru
