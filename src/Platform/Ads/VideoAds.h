#pragma once
// The video-ads layer, shaped after the second network's SDK: once initialised it loads adverts
// for its placements by itself and reports readiness and showings to its listeners, on the main
// thread between frames. The default placement ("video") serves interstitials, "rewardedVideo"
// rewarded videos; other placements are never ready.
#include <string>

enum class ShowResult { Failed, Skipped, Finished };

class IVideoAdsListener {
public:
    virtual ~IVideoAdsListener() = default;
    virtual void OnVideoAdsReady(const std::string& placementId) = 0;
    virtual void OnVideoAdsDidError(const std::string& message) = 0;
    virtual void OnVideoAdsDidStart(const std::string& placementId) = 0;
    virtual void OnVideoAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

namespace VideoAds {

constexpr const char* kDefaultPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";
// A placement whose load failed tries again after this many seconds.
constexpr double kRetryAfterFailure = 30.0;

bool isSupported();
// A listener must be removed before it is destroyed.
void AddListener(IVideoAdsListener& listener);
void RemoveListener(IVideoAdsListener& listener);
// Starts loading every placement; later calls change nothing. testMode marks the adverts as tests.
void Initialize(const std::string& gameId, bool testMode);
bool isInitialized();

bool IsReady();
bool IsReady(const std::string& placementId);
// Shows the placement's advert. One that is not ready, or a show that fails, ends at once in
// finish(placement, Failed).
void Show();
void Show(const std::string& placementId);

}  // namespace VideoAds
