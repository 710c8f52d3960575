/*
 * Checks that the random generator repeats its sequence from a seed, that integer ranges leave out
 * the upper bound and that float ranges include both ends. The generator's state is shared, so
 * each loop of draws follows an InitState with a fixed seed.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Platform/Core/Random.h"

namespace {

TEST(RandomDraws, TheSameSeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<float> v;
        // Mixes integer and float draws, so both kinds have to repeat.
        for (int i = 0; i < 50; ++i) v.push_back(float(Random::Range(0, 1000)) + Random::value());
        return v;
    };
    Random::InitState(42);
    auto a = draw();
    Random::InitState(42);
    EXPECT_EQ(a, draw());
    Random::InitState(43);
    EXPECT_NE(a, draw());
}

TEST(RandomDraws, IntegerRangesExcludeTheUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(RandomDraws, FloatRangesReachBothEnds) {
    // Random draws could hardly be relied on to hit an end exactly, so the first and the last step
    // are asked for directly.
    EXPECT_EQ(Random::FloatAt(-2.5f, 7.0f, 0), -2.5f);
    EXPECT_EQ(Random::FloatAt(-2.5f, 7.0f, Random::kFloatSteps), 7.0f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    Random::InitState(1);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
}

}  // namespace
