/*
 * Serves adverts through the static video-ads layer, with this object registered as its listener.
 * A show method stores the caller's callback, and the layer's finish report leads back to it, the
 * placement id deciding which of the two callbacks is meant.
 */
#include "Ads/AdsForVideoSdk.h"

#include <utility>

#include "Platform/Ads/SdkSettings.h"
#include "Platform/Core/Log.h"

// The id is static, so each construction overwrites it for all instances; Init() reads it later.
AdsForVideoSdk::AdsForVideoSdk() { VideoSdkGameId = SdkSettings::Current().videoAdsGameId; }

AdsForVideoSdk::~AdsForVideoSdk() {
    // Only a listener that Init() added is removed; left registered, it would refer to a destroyed
    // object.
    if (listening_) VideoAds::RemoveListener(*this);
}

bool AdsForVideoSdk::Init() {
    // Tested first, so an unsupported platform leaves nothing registered for the destructor to
    // undo.
    if (!VideoAds::isSupported()) {
        Log::Warning("Advertisement.isNotSupported");
        return false;
    }
    // Registered before Initialize(), so that reports made during it are not missed.
    VideoAds::AddListener(*this);
    listening_ = true;
    VideoAds::Initialize(VideoSdkGameId, false);
    return true;
}

bool AdsForVideoSdk::IsInterstitial() { return VideoAds::IsReady(); }

bool AdsForVideoSdk::ShowInterstitial(std::function<void()> close) {
    if (!IsInterstitial()) return false;
    _closeInterstitial = std::move(close);
    VideoAds::Show();
    return true;
}

bool AdsForVideoSdk::IsReward() { return VideoAds::IsReady(RewardedPlacementId); }

bool AdsForVideoSdk::ShowReward(std::function<void(bool)> close) {
    if (!IsReward()) return false;
    _closeReward = std::move(close);
    VideoAds::Show(RewardedPlacementId);
    return true;
}

// Nothing to do: readiness is asked for through IsReady() when needed.
void AdsForVideoSdk::OnVideoAdsReady(const std::string&) {}

void AdsForVideoSdk::OnVideoAdsDidError(const std::string& message) {
    Log::Info("OnVideoSdkAdsDidError " + message);
}

void AdsForVideoSdk::OnVideoAdsDidStart(const std::string&) {}

void AdsForVideoSdk::OnVideoAdsDidFinish(const std::string& placementId, ShowResult result) {
    // "rewardedVideo" leads to _closeReward; any other id is handled as an interstitial below.
    if (placementId == RewardedPlacementId) {
        // Stays false for a failed or skipped video, whose callback still runs so that the caller
        // learns it has ended.
        bool earned = false;
        switch (result) {
            case ShowResult::Failed:
                Log::Error("Rewarded The ad failed to be shown.");
                break;
            case ShowResult::Skipped:
                Log::Info("Rewarded The ad was skipped before reaching the end.");
                break;
            case ShowResult::Finished:
                Log::Info("Rewarded The ad was successfully shown.");
                earned = true;
                break;
            default:
                // An unknown result leaves the callback stored and uncalled.
                return;
        }
        // Taken out first: called once, and the callback may already store the next one.
        auto close = std::exchange(_closeReward, nullptr);
        if (close) close(earned);
        return;
    }
    // The three results differ only in their log line, as an interstitial's callback takes no
    // outcome.
    switch (result) {
        case ShowResult::Failed:
            Log::Error("Interstitial The in ad failed to be shown.");
            break;
        case ShowResult::Skipped:
            Log::Info("Interstitial The in ad was skipped before reaching the end.");
            break;
        case ShowResult::Finished:
            Log::Info("Interstitial The in ad was successfully shown.");
            break;
        default:
            return;
    }
    auto close = std::exchange(_closeInterstitial, nullptr);
    if (close) close();
}
