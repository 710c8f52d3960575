#pragma once
#include <functional>

// An ad provider as the facade sees it.
class IAd {
public:
    virtual ~IAd() = default;
    // Sets the provider up and starts loading; true when it can serve.
    virtual bool Init() = 0;
    virtual void Request() = 0;
    virtual bool IsInterstitial() = 0;
    // close (may be empty) runs once the advert has closed; false when nothing is ready.
    virtual bool ShowInterstitial(std::function<void()> close) = 0;
    virtual bool IsReward() = 0;
    // close (may be empty) runs when the video ends, with true when the reward was earned.
    virtual bool ShowReward(std::function<void(bool)> close) = 0;
};
