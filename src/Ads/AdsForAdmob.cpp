/*
 * Serves interstitials and rewarded videos through the mobile-ads layer, holding one advert object
 * of each kind. The request methods create an object with its handlers on first use and afterwards
 * only start loads. A show method stores the caller's callback and starts the advert; the closed
 * handler later runs that callback and loads the next advert. A rewarded video reports in two
 * steps, the earned event setting _isReward and the closed event handing it over, so the result
 * depends on that order.
 */
#include "Ads/AdsForAdmob.h"

#include <fmt/format.h>

#include "Platform/Ads/SdkSettings.h"
#include "Platform/Core/Log.h"

using MobileAds::AdError;
using MobileAds::AdRequest;
using MobileAds::InterstitialAd;
using MobileAds::Reward;
using MobileAds::RewardedAd;

// The ids are const and read once here, so a later change of the settings does not reach an
// existing provider.
AdsForAdmob::AdsForAdmob()
    : AppId(SdkSettings::Current().admobAppId),
      InterstitialAdUnitId(SdkSettings::Current().admobInterstitialId),
      RewardAdUnitId(SdkSettings::Current().admobRewardedId) {}

// The handlers capture this, so both adverts are destroyed while the members they use still exist.
AdsForAdmob::~AdsForAdmob() {
    DropInterstitial();
    DropRewardedAd();
}

bool AdsForAdmob::Init() {
    // The completion callback is empty: the loads below start without waiting for it.
    MobileAds::Initialize([](const MobileAds::InitializationStatus&) {});
    RequestInterstitial();
    // Reset before the load, so that even a failure reported from within it counts as the first.
    _failedToLoadCount = 0;
    RequestRewardVideo();
    // True does not mean that an advert is ready; IsInterstitial() and IsReward() tell that.
    return true;
}

void AdsForAdmob::Request() {
    RequestInterstitial();
    _failedToLoadCount = 0;
    RequestRewardVideo();
}

bool AdsForAdmob::IsInterstitial() { return _interstitial && _interstitial->IsLoaded(); }

bool AdsForAdmob::ShowInterstitial(std::function<void()> close) {
    if (!IsInterstitial()) return false;
    // Stored before Show(), so a close event raised from within it would already find the
    // callback.
    _closeInterstitial = std::move(close);
    _interstitial->Show();
    return true;
}

bool AdsForAdmob::IsReward() { return _rewardedAd && _rewardedAd->IsLoaded(); }

bool AdsForAdmob::ShowReward(std::function<void(bool)> close) {
    if (!IsReward()) return false;
    _closeReward = std::move(close);
    // Clears the previous video's result; otherwise a video closed early after an earned one would
    // also report true.
    _isReward = false;
    _rewardedAd->Show();
    return true;
}

void AdsForAdmob::DropInterstitial() {
    if (!_interstitial) return;
    _interstitial->Destroy();  // also unsubscribes every handler
    _interstitial.reset();
}

void AdsForAdmob::DropRewardedAd() {
    if (!_rewardedAd) return;
    _rewardedAd->Destroy();
    _rewardedAd.reset();
}

void AdsForAdmob::RequestInterstitial() {
    // Handlers are subscribed only when the object is made; doing so at each load would run them
    // several times per event.
    if (!_interstitial) {
        _interstitial = std::make_unique<InterstitialAd>(InterstitialAdUnitId);
        _interstitial->OnAdLoaded.Subscribe([this] { HandleOnAdLoaded(); });
        _interstitial->OnAdFailedToLoad.Subscribe([this](const AdError& e) { HandleOnAdFailedToLoad(e); });
        _interstitial->OnAdOpening.Subscribe([this] { HandleOnAdOpened(); });
        _interstitial->OnAdClosed.Subscribe([this] { HandleOnAdClosed(); });
    }
    _interstitial->LoadAd(AdRequest::Builder().Build());
}

void AdsForAdmob::RequestRewardVideo() {
    if (!_rewardedAd) {
        _rewardedAd = std::make_unique<RewardedAd>(RewardAdUnitId);
        _rewardedAd->OnAdLoaded.Subscribe([this] { HandleRewardedAdLoaded(); });
        _rewardedAd->OnAdFailedToLoad.Subscribe(
            [this](const AdError& e) { HandleRewardedAdFailedToLoad(e); });
        _rewardedAd->OnAdOpening.Subscribe([this] { HandleRewardedAdOpening(); });
        _rewardedAd->OnAdFailedToShow.Subscribe(
            [this](const AdError& e) { HandleRewardedAdFailedToShow(e); });
        _rewardedAd->OnUserEarnedReward.Subscribe([this](const Reward& r) { HandleUserEarnedReward(r); });
        _rewardedAd->OnAdClosed.Subscribe([this] { HandleRewardedAdClosed(); });
    }
    _rewardedAd->LoadAd(AdRequest::Builder().Build());
}

namespace {
void LogLoadError(const AdError& error) {
    Log::Info("Load error string: " + error.ToString());
    Log::Info("Response info: " + error.GetResponseInfo().ToString());
}
}  // namespace

void AdsForAdmob::HandleOnAdLoaded() { Log::Info("HandleAdLoaded event received"); }

void AdsForAdmob::HandleOnAdFailedToLoad(const AdError& error) {
    LogLoadError(error);
    RequestInterstitial();  // no retry limit
}

void AdsForAdmob::HandleOnAdOpened() { Log::Info("HandleAdOpened event received"); }

void AdsForAdmob::HandleOnAdClosed() {
    Log::Info("HandleAdClosed event received");
    // A copy: the callback may show the next advert, which replaces _closeInterstitial.
    if (auto close = _closeInterstitial) close();
    // The shown object is kept and only loaded again, so its subscriptions stay valid.
    RequestInterstitial();
}

void AdsForAdmob::HandleRewardedAdLoaded() { Log::Info("HandleRewardedAdLoaded event received"); }

void AdsForAdmob::HandleRewardedAdFailedToLoad(const AdError& error) {
    LogLoadError(error);
    // Counts failures since the last Init() or Request(): the first makes it 1 and reloads, the
    // second makes it 2 and stops. A successful load does not reset it.
    _failedToLoadCount += 1;
    // One reload; after that the failed advert stays until the next Request().
    if (_failedToLoadCount <= 1) RequestRewardVideo();
}

void AdsForAdmob::HandleRewardedAdOpening() { Log::Info("HandleRewardedAdOpening event received"); }

void AdsForAdmob::HandleRewardedAdFailedToShow(const AdError&) {
    Log::Info("HandleRewardedAdFailedToShow event received");
}

void AdsForAdmob::HandleUserEarnedReward(const Reward& reward) {
    Log::Info(
        fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", reward.Amount, reward.Type));
    // Only noted here; the caller hears of it when the advert closes.
    _isReward = true;
}

void AdsForAdmob::HandleRewardedAdClosed() {
    Log::Info("HandleRewardBasedVideoClosed event received");
    // Passes false when no reward event has come since ShowReward().
    if (auto close = _closeReward) close(_isReward);
    RequestRewardVideo();
}
