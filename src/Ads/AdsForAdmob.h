#pragma once
#include <memory>
#include <string>

#include "Ads/IAd.h"
#include "Platform/Ads/MobileAds.h"

// The preferred provider: keeps one interstitial and one rewarded video loading or loaded over
// the mobile-ads layer, and loads each used or failed advert again.
class AdsForAdmob : public IAd {
public:
    // The publisher's values, from the settings (never from code).
    const std::string AppId;
    const std::string InterstitialAdUnitId;
    const std::string RewardAdUnitId;

    AdsForAdmob();
    ~AdsForAdmob() override;
    AdsForAdmob(const AdsForAdmob&) = delete;
    AdsForAdmob& operator=(const AdsForAdmob&) = delete;

    bool Init() override;
    // Loads a fresh pair into the two adverts held, which are made once and kept: a load replaces
    // the one pending, so a late result of the earlier load never reaches the fresh one, and the
    // reward button's request every 3 s allocates nothing.
    void Request() override;
    bool IsInterstitial() override;
    bool ShowInterstitial(std::function<void()> close) override;
    bool IsReward() override;
    bool ShowReward(std::function<void(bool)> close) override;

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const MobileAds::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const MobileAds::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const MobileAds::AdError& error);
    void HandleUserEarnedReward(const MobileAds::Reward& reward);
    void HandleRewardedAdClosed();

    // What tests look at.
    const MobileAds::InterstitialAd* interstitial() const { return _interstitial.get(); }
    const MobileAds::RewardedAd* rewardedAd() const { return _rewardedAd.get(); }
    int failedToLoadCount() const { return _failedToLoadCount; }

private:
    void RequestInterstitial();
    void RequestRewardVideo();
    void DropInterstitial();
    void DropRewardedAd();

    std::unique_ptr<MobileAds::InterstitialAd> _interstitial;
    std::function<void()> _closeInterstitial;
    std::unique_ptr<MobileAds::RewardedAd> _rewardedAd;
    std::function<void(bool)> _closeReward;
    bool _isReward = false;
    int _failedToLoadCount = 0;
};
