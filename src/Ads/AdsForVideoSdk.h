#pragma once
#include <string>

#include "Ads/IAd.h"
#include "Platform/Ads/VideoAds.h"

// The second provider: forwards readiness tests and shows to the video-ads layer and turns its
// end-of-showing report into the caller's close callback. Only kept where the network runs.
class AdsForVideoSdk : public IAd, public IVideoAdsListener {
public:
    // The publisher's game id at the network (seven digits), from the settings.
    static inline std::string VideoSdkGameId;
    static constexpr const char* RewardedPlacementId = "rewardedVideo";

    AdsForVideoSdk();
    ~AdsForVideoSdk() override;
    AdsForVideoSdk(const AdsForVideoSdk&) = delete;
    AdsForVideoSdk& operator=(const AdsForVideoSdk&) = delete;

    bool Init() override;
    void Request() override {}  // the network loads by itself
    bool IsInterstitial() override;
    bool ShowInterstitial(std::function<void()> close) override;
    bool IsReward() override;
    bool ShowReward(std::function<void(bool)> close) override;

    void OnVideoAdsReady(const std::string& placementId) override;
    void OnVideoAdsDidError(const std::string& message) override;
    void OnVideoAdsDidStart(const std::string& placementId) override;
    void OnVideoAdsDidFinish(const std::string& placementId, ShowResult result) override;

private:
    std::function<void()> _closeInterstitial;
    std::function<void(bool)> _closeReward;
    bool listening_ = false;
};
