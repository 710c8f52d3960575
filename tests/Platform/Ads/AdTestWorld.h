#pragma once
// A test world with the ads' event pump and a deterministic network (instant loads, all filled
// unless told otherwise). Frames pass through the advert overlay as the program loop passes them.
#include <cmath>

#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/SdkSettings.h"
#include "Platform/Core/TestWorld.h"

class AdTestWorld : public TestWorld {
public:
    explicit AdTestWorld(SdkSettings settings = SdkSettings::Instant(true), double frameSeconds = 0.1)
        : TestWorld(frameSeconds) {
        SdkSettings::SetCurrent(std::move(settings));
        AdNetwork::Get().Reset();
        AddSubsystem<AdEventPump>();
    }
    // An advert left open would swallow the input of whatever test runs next.
    ~AdTestWorld() { AdNetwork::Get().Reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame(AdOverlay::PassFrame(frame));
    }
    void StepSeconds(double seconds) { Step(int(std::lround(seconds / frame))); }
};

inline SdkSettings Delayed(double loadDelay, bool filled = true) {
    SdkSettings s = SdkSettings::Instant(filled);
    s.adLoadDelay = loadDelay;
    return s;
}
