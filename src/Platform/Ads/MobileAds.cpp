/*
 * Simulates interstitial and rewarded adverts on top of AdNetwork, which carries the loads, the
 * shows and the posted reports. Each AdObject takes its own owner id and files its requests under
 * it, so Forget can drop them when the advert is destroyed. An advert goes from Idle through
 * Loading to Loaded, or back to Idle on failure, and a show turns Loaded into Spent until the next
 * load. Results return through callbacks that hold the bare object pointer and raise the AdEvent
 * members.
 */
#include "Platform/Ads/MobileAds.h"

#include <fmt/format.h>

#include "Platform/Ads/SdkSettings.h"

namespace MobileAds {
namespace {

struct Layer {
    bool initialized = false;
    AdNetwork::OwnerId owner = 0;
};
Layer& layer() {
    static Layer l;
    return l;
}
// Kept outside Layer so that a network reset does not zero it while adverts still live; their
// later destruction would wrap the unsigned count.
size_t& liveObjects() {
    static size_t n = 0;
    return n;
}

// Initialised for its side effect, registering the hook. After a reset the owner is 0 again, so
// the next Initialize takes a new id.
const bool kResetHooked = [] {
    AdNetwork::Get().OnReset([] { layer() = {}; });
    return true;
}();

// AdMob's public test ads come from this publisher.
constexpr std::string_view kTestPublisher = "ca-app-pub-3940256099942544";

// Owner 3's second load gives "sim-3-2"; an advert that never loaded has load number 0.
std::string ResponseId(AdNetwork::OwnerId owner, unsigned load) {
    return fmt::format("sim-{}-{}", owner, load);
}

}  // namespace

void Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Layer& l = layer();
    if (!l.owner) l.owner = AdNetwork::Get().NewOwner();
    l.initialized = true;
    if (onComplete)
        AdNetwork::Get().Post(l.owner, [done = std::move(onComplete)] { done(InitializationStatus{}); });
}

bool initialized() { return layer().initialized; }
size_t LiveAdObjects() { return liveObjects(); }

std::string ResponseInfo::ToString() const {
    return fmt::format(
        R"({{ "Response ID": "{}", "Mediation Adapter Class Name": "outbreak.SimulatedAdapter" }})",
        responseId_);
}

std::string AdError::ToString() const {
    return fmt::format(
        R"({{ "Code": {}, "Message": "{}", "Domain": "{}", "Cause": "null", "Response Info": {} }})", code_,
        message_, Domain, responseInfo_.ToString());
}

AdObject::AdObject(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), owner_(AdNetwork::Get().NewOwner()) {
    ++liveObjects();
}

// Does not call DropHandlers: it is virtual, and the derived part with its events is already gone
// here.
AdObject::~AdObject() {
    if (destroyed()) return;
    AdNetwork::Get().Forget(owner_);
    --liveObjects();
}

void AdObject::Destroy() {
    if (destroyed()) return;
    AdNetwork::Get().Forget(owner_);
    DropHandlers();
    state_ = State::Destroyed;
    --liveObjects();
}

bool AdObject::testUnit() const { return adUnitId_.starts_with(kTestPublisher); }

void AdObject::StartLoading() {
    if (destroyed()) return;
    AdNetwork& network = AdNetwork::Get();
    if (state_ == State::Loading) network.Forget(owner_);  // a new load replaces the pending one
    state_ = State::Loading;
    ++loads_;
    // Only this pointer is held, so a load allocates nothing; a new load forgets the pending one
    // first, so loads_ still names this load when its result comes.
    network.StartLoad(owner_, [this](AdNetwork::LoadOutcome outcome) {
        // The state changes before the event is raised, so a handler already sees IsLoaded() and
        // can show the advert at once.
        if (outcome == AdNetwork::LoadOutcome::Filled) {
            state_ = State::Loaded;
            Loaded();
            return;
        }
        state_ = State::Idle;
        ResponseInfo info(ResponseId(owner_, loads_));
        if (outcome == AdNetwork::LoadOutcome::NoFill)
            FailedToLoad(AdError(AdError::NoFill, "No fill.", info));
        else
            FailedToLoad(AdError(AdError::NetworkError, "Network error (ad_force_fail).", info));
    });
}

// Tests the causes in order, so the forced failure is what remains for a loaded advert with no
// other on screen.
AdError AdObject::ShowError() const {
    ResponseInfo info(ResponseId(owner_, loads_));
    if (state_ != State::Loaded)
        return AdError(AdError::InternalError, "The ad is not ready to be shown.", info);
    if (AdNetwork::Get().covering()) return AdError(AdError::InternalError, "Another ad is showing.", info);
    return AdError(AdError::InternalError, "The ad failed to show (ad_force_fail).", info);
}

void InterstitialAd::LoadAd(const AdRequest&) { StartLoading(); }

void InterstitialAd::Show() {
    if (state_ != State::Loaded) return;
    // Spent before the network answers, so a refused show uses the advert up too.
    state_ = State::Spent;
    AdNetwork::Get().Show(owner_, AdOverlay::Kind::Interstitial, testUnit(),
                          {[this] { OnAdOpening.Raise(); }, {}, [this](bool, bool) { OnAdClosed.Raise(); }});
}

void InterstitialAd::DropHandlers() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdClosed.Clear();
}

void RewardedAd::LoadAd(const AdRequest&) { StartLoading(); }

void RewardedAd::Show() {
    AdNetwork& network = AdNetwork::Get();
    // Built before the show because it reads state_: once that is Spent, every failure would read
    // as "not ready".
    AdError error = ShowError();
    bool opened = state_ == State::Loaded &&
                  network.Show(owner_, AdOverlay::Kind::Rewarded, testUnit(),
                               {[this] { OnAdOpening.Raise(); },
                                [this] {
                                    OnUserEarnedReward.Raise(Reward{kRewardAmount, kRewardType});
                                },
                                [this](bool, bool) { OnAdClosed.Raise(); }});
    // A show that comes too early leaves the state alone, so a pending load still completes.
    if (state_ == State::Loaded) state_ = State::Spent;
    if (!opened) network.Post(owner_, [this, error] { OnAdFailedToShow.Raise(error); });
}

void RewardedAd::DropHandlers() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdFailedToShow.Clear();
    OnUserEarnedReward.Clear();
    OnAdClosed.Clear();
}

}  // namespace MobileAds
