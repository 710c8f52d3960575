#pragma once
#include <cstdint>

// One seedable generator for the whole game.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t seed();
    // a .. b-1; a when b <= a.
    static int Range(int a, int b);
    // a .. b, both ends reachable.
    static float Range(float a, float b);
    // 0 .. 1 inclusive.
    static float value();

    // Float draws pick one of kFloatSteps + 1 evenly spaced points from a to b, ends included.
    static constexpr uint32_t kFloatSteps = 1u << 24;
    static float FloatAt(float a, float b, uint32_t step);
};
