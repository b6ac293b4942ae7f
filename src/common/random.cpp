#include "common/random.h"

#include "common/clock.h"

namespace taldoru {
namespace {

std::uint32_t g_state = 1;
std::optional<std::uint32_t> g_fixedSeed;

}  // namespace

void srand(std::uint32_t seed) {
    g_state = seed;
}

int rand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

std::uint32_t TimeSeed() {
    if (g_fixedSeed) {
        return *g_fixedSeed;
    }
    const UtcTime t = GetUtcTime();
    return static_cast<std::uint32_t>(t.minute * 2000 + t.second * 1000 + t.milliseconds);
}

void SeedFromClock() {
    srand(TimeSeed());
}

void SetFixedSeed(std::optional<std::uint32_t> seed) {
    g_fixedSeed = seed;
}

}  // namespace taldoru
