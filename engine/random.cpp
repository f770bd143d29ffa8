#include "engine/random.h"

#include <chrono>

namespace kalvo {

namespace {

// Every command seeds before it draws, so the start value never shows.
RandomEngine engine_;
bool testSeedInForce_ = false;

} // namespace

RandomEngine& GameRandom() {
    return engine_;
}

void SeedFromClock() {
    if (testSeedInForce_)
        return;
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<RandomEngine::result_type>(ticks));
}

int Random(RandomEngine& engine, int n) {
    // The distribution rejects the generator's values that would bias the result, which a plain
    // remainder would not.
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

int Random(int n) {
    return Random(engine_, n);
}

void SetRandomSeedForTesting(std::optional<std::uint64_t> seed) {
    testSeedInForce_ = seed.has_value();
    if (seed)
        engine_.seed(*seed);
}

} // namespace kalvo
