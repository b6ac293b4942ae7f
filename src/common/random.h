#pragma once
// The one random generator of the lesson engine: the classic runtime-library
// linear congruential generator. state := state * 214013 + 2531011 (mod 2^32);
// each result is bits 16-30 of the new state (0-32767). Process-wide state,
// user-interface thread only; where its seed comes from is the environment's.

#include <cstdint>

struct Environment;

namespace taldoru {

constexpr int kRandMax = 32767;

void srand(std::uint32_t seed);
int rand();

// Seeds the generator with the environment's Seed() (the UTC clock's
// minute * 2000 + second * 1000 + milliseconds, or its fixed seed); every
// seeding of the lesson engine goes here.
void SeedFromClock(const Environment& environment);

}  // namespace taldoru
