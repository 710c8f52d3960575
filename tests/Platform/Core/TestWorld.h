#pragma once
// A world for unit tests: frames of a chosen length, a clean log capture, memory-only preferences.
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Storage/PlayerPrefs.h"

class TestWorld : public World {
public:
    explicit TestWorld(double frameSeconds = 1.0 / 60.0) : frame(frameSeconds) {
        Log::ClearCapture();
        PlayerPrefs::UseMemory();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame(frame);
    }
    double frame;
};
