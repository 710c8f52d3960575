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
};
