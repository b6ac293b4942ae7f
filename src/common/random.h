#pragma once
// The one random generator of the lesson engine: the classic runtime-library
// linear congruential generator. state := state * 214013 + 2531011 (mod 2^32);
// each result is bits 16-30 of the new state (0-32767). Process-wide state,
// user-interface thread only.

#include <cstdint>
#include <optional>

namespace taldoru {

constexpr int kRandMax = 32767;

void srand(std::uint32_t seed);
int rand();

// minute * 2000 + second * 1000 + milliseconds of the current UTC time, or the
// fixed seed when one is set.
std::uint32_t TimeSeed();

// Seeds the generator with TimeSeed(); every seeding of the lesson engine goes here.
void SeedFromClock();

// Makes every TimeSeed() return `seed` (reproducible drills); nullopt restores the clock.
void SetFixedSeed(std::optional<std::uint32_t> seed);

}  // namespace taldoru
