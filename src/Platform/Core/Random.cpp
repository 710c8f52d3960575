/*
 * Draws integers and floats from one shared engine, seeded from the system's random device until a
 * seed is set; the seed is kept so that it can be read back and the draws repeated.
 */
#include "Platform/Core/Random.h"

#include <random>

namespace {
struct State {
    uint64_t seed = std::random_device{}();
    // Must stay declared after seed, which initialises it.
    std::mt19937_64 engine{seed};
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    state().seed = seed;
    state().engine.seed(seed);
}
uint64_t Random::seed() { return state().seed; }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<long long> d(a, (long long)b - 1);
    return int(d(state().engine));
}

float Random::Range(float a, float b) {
    if (a == b) return a;
    if (b < a) std::swap(a, b);
    std::uniform_int_distribution<uint32_t> d(0, kFloatSteps);
    return FloatAt(a, b, d(state().engine));
}

float Random::FloatAt(float a, float b, uint32_t step) {
    if (step >= kFloatSteps) return b;
    float v = a + (b - a) * (float(step) / float(kFloatSteps));
    // Rounding in the sum can land just above b.
    return v > b ? b : v;
}

float Random::value() { return Range(0.0f, 1.0f); }
