/*
 * Simulates an ad service with two fixed placements that share one state and one owner id on
 * AdNetwork. Initialize starts a load for both; a filled placement becomes Ready, and a failed one
 * loads again after kRetryAfterFailure. Show opens a Ready placement, and its closing reports the
 * result and starts the next load, so placements refill without the caller asking. Listeners hear
 * of each step through Tell.
 */
#include "Platform/Ads/VideoAds.h"

#include <algorithm>
#include <vector>

#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/SdkSettings.h"

namespace VideoAds {
namespace {

enum class Placement { Idle, Loading, Ready, Showing };

struct Sdk {
    bool initialized = false;
    bool testMode = false;
    AdNetwork::OwnerId owner = 0;
    Placement interstitial = Placement::Idle;
    Placement rewarded = Placement::Idle;
    std::vector<IVideoAdsListener*> listeners;
};
Sdk& sdk() {
    static Sdk s;
    return s;
}

// A reset drops the listeners along with the placements, so they have to be added again, and
// Initialize works anew.
const bool kResetHooked = [] {
    AdNetwork::Get().OnReset([] { sdk() = {}; });
    return true;
}();

// Null for an unknown id, which loading ignores and Show reports as Failed.
Placement* Find(const std::string& placementId) {
    if (placementId == kDefaultPlacement) return &sdk().interstitial;
    if (placementId == kRewardedPlacement) return &sdk().rewarded;
    return nullptr;
}

// Listeners may add or remove listeners from inside a callback: each report walks a copy.
template <class F>
void Tell(F&& f) {
    // The second search skips a listener that an earlier one removed during this report, as its
    // pointer may be dead. One added meanwhile waits for the next report.
    auto listeners = sdk().listeners;
    for (IVideoAdsListener* l : listeners)
        if (std::find(sdk().listeners.begin(), sdk().listeners.end(), l) != sdk().listeners.end()) f(*l);
}

void Load(const std::string& placementId) {
    Placement* p = Find(placementId);
    if (!p) return;
    *p = Placement::Loading;
    // Captures the id, not the pointer, and looks the placement up again when the result comes.
    AdNetwork::Get().StartLoad(sdk().owner, [placementId](AdNetwork::LoadOutcome outcome) {
        Placement* p = Find(placementId);
        if (!p) return;
        if (outcome == AdNetwork::LoadOutcome::Filled) {
            *p = Placement::Ready;
            Tell([&](IVideoAdsListener& l) { l.OnVideoAdsReady(placementId); });
            return;
        }
        *p = Placement::Idle;
        std::string why =
            outcome == AdNetwork::LoadOutcome::NoFill ? "no fill" : "network error (ad_force_fail)";
        Tell([&](IVideoAdsListener& l) {
            l.OnVideoAdsDidError("load of " + placementId + " failed: " + why);
        });
        // There is no limit on attempts: while loads fail, each failure is reported and schedules
        // another. The placement stays Idle in between.
        AdNetwork::Get().Post(
            sdk().owner, [placementId] { Load(placementId); }, kRetryAfterFailure);
    });
}

void Finish(const std::string& placementId, ShowResult result) {
    Tell([&](IVideoAdsListener& l) { l.OnVideoAdsDidFinish(placementId, result); });
}

}  // namespace

bool isSupported() { return SdkSettings::Current().videoAdsSupported; }

// Adding a listener twice has no effect. Only its address is kept, so it has to be removed before
// it is destroyed.
void AddListener(IVideoAdsListener& listener) {
    auto& ls = sdk().listeners;
    if (std::find(ls.begin(), ls.end(), &listener) == ls.end()) ls.push_back(&listener);
}

void RemoveListener(IVideoAdsListener& listener) { std::erase(sdk().listeners, &listener); }

void Initialize(const std::string& /*gameId*/, bool testMode) {
    Sdk& s = sdk();
    // Where adverts are unsupported nothing starts, and isInitialized() stays false.
    if (s.initialized || !isSupported()) return;
    s.initialized = true;
    s.testMode = testMode;
    s.owner = AdNetwork::Get().NewOwner();
    Load(kDefaultPlacement);
    Load(kRewardedPlacement);
}

bool isInitialized() { return sdk().initialized; }

bool IsReady() { return IsReady(kDefaultPlacement); }
bool IsReady(const std::string& placementId) {
    Placement* p = Find(placementId);
    return sdk().initialized && p && *p == Placement::Ready;
}

void Show() { Show(kDefaultPlacement); }
void Show(const std::string& placementId) {
    Sdk& s = sdk();
    AdNetwork& network = AdNetwork::Get();
    // A show before Initialize still needs an owner to post its failure under.
    if (!s.owner) s.owner = network.NewOwner();
    if (!IsReady(placementId)) {
        network.Post(s.owner, [placementId] { Finish(placementId, ShowResult::Failed); });
        return;
    }
    Placement* p = Find(placementId);
    bool rewarded = p == &s.rewarded;
    bool opened = network.Show(
        s.owner, rewarded ? AdOverlay::Kind::Rewarded : AdOverlay::Kind::Interstitial, s.testMode,
        {[placementId] { Tell([&](IVideoAdsListener& l) { l.OnVideoAdsDidStart(placementId); }); },
         {},
         [placementId, rewarded](bool completed, bool earned) {
             // A rewarded advert closed after the reward was earned but before completion counts
             // as Finished; an interstitial in that case is Skipped.
             bool finished = rewarded ? earned : completed;
             Finish(placementId, finished ? ShowResult::Finished : ShowResult::Skipped);
             // Follows the report, so a listener told of the finish does not yet find the
             // placement ready.
             Load(placementId);
         }});
    if (opened) {
        *p = Placement::Showing;
        return;
    }
    // A forced failure spends the advert; an advert already on screen leaves this one ready.
    if (!network.covering()) Load(placementId);
    // Posted, not called directly, so the caller's Show returns before its listeners hear of the
    // failure.
    network.Post(s.owner, [placementId] { Finish(placementId, ShowResult::Failed); });
}

}  // namespace VideoAds
