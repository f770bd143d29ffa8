// The game's one source of random numbers: a Mersenne Twister that is seeded from a clock reading
// where a new game asks for fresh randomness, with every draw uniform over its range.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace kalvo {

using RandomEngine = std::mt19937_64;

// The generator that the game's commands draw from.
RandomEngine& GameRandom();

// Seeds the game's generator from a fresh reading of the high-resolution clock. While a test seed is
// in force it does nothing, so the sequence that the test chose runs on undisturbed.
void SeedFromClock();

// A uniform integer from 0 to n - 1; n must be at least 1.
int Random(RandomEngine& engine, int n);
// The same, drawn from the game's generator.
int Random(int n);

// Tests fix the sequence: a seed seeds the game's generator once and turns clock seeding off;
// nullopt turns clock seeding back on.
void SetRandomSeedForTesting(std::optional<std::uint64_t> seed);

} // namespace kalvo
