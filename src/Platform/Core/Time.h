#pragma once
// The game's clocks, as behaviours read them. Inside a fixed step, time() is the fixed clock and
// deltaTime() the fixed step. The time scale is the only pause.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static float realtimeSinceStartup();
    // Full precision of the game clock, for deadlines that must not drift.
    static double timeAsDouble();
};
