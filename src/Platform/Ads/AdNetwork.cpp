/*
 * Simulates the ad service on a clock of its own, fed with real seconds by PassFrame. Loads and
 * shows put entries in queue_ with a due time and a sequence number, and Deliver moves the due
 * ones to delivering_ and runs them, so callers hear results later and not inside their own call.
 * One advert at a time lives in showing_, which PassFrame ages, rewards and closes. Used entries
 * go to spare_ for the next Queue call.
 */
#include "Platform/Ads/AdNetwork.h"

#include <algorithm>
#include <exception>

#include "Platform/Ads/SdkSettings.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"

namespace {

constexpr double kEpsilon = 1e-9;  // frame times add up in binary; 50 x 0.1 s must reach 5 s

// Initialising this constant is what registers the pump; its value is not read.
const bool kRegistered = [] {
    EngineModules::Register(
        {"ads", EngineModules::Rank::AdEvents, [](World& w) { w.AddSubsystem<AdEventPump>(); }});
    return true;
}();

}  // namespace

AdNetwork& AdNetwork::Get() {
    static AdNetwork network;
    return network;
}

void AdNetwork::Forget(OwnerId owner) {
    // Entries in delivering_ are only marked, because Deliver may be walking that list while one
    // of its events calls this.
    for (auto* list : {&queue_, &delivering_})
        for (auto& p : *list)
            if (p->owner == owner) p->cancelled = true;
    // Closes the gaps in place and keeps the order. With owners A B A C and A forgotten, B moves
    // to slot 0, C to slot 1, and the list is cut to 2.
    size_t kept = 0;
    for (size_t i = 0; i < queue_.size(); ++i) {
        if (queue_[i]->owner == owner)
            Recycle(queue_[i]);
        else if (kept++ != i)
            queue_[kept - 1] = std::move(queue_[i]);
    }
    queue_.resize(kept);
    // The advert stays on screen until closed; its reports have nobody left to hear them.
    if (showing_.owner == owner) showing_.reports = {};
}

void AdNetwork::StartLoad(OwnerId owner, std::function<void(LoadOutcome)> done) {
    const SdkSettings& s = SdkSettings::Current();
    LoadOutcome outcome = LoadOutcome::Filled;
    // Forced failure wins over the fill rate. A random number is drawn only for rates between 0
    // and 1: at 0.75, draws from 0.75 up get no fill.
    if (s.adFailLoads)
        outcome = LoadOutcome::NetworkError;
    else if (s.adFillRate <= 0)
        outcome = LoadOutcome::NoFill;
    else if (s.adFillRate < 1 && std::uniform_real_distribution<double>(0, 1)(draws_) >= s.adFillRate)
        outcome = LoadOutcome::NoFill;
    Pending& p = Queue(owner, s.adLoadDelay);
    p.load = std::move(done);
    p.outcome = outcome;
}

bool AdNetwork::Show(OwnerId owner, AdOverlay::Kind kind, bool test, ShowReports reports) {
    if (covering() || kind == AdOverlay::Kind::None || SdkSettings::Current().adFailShows) return false;
    // The counter moves only for adverts that open, so refused shows do not disturb the 0, 1, 0, 1
    // turn of creatives.
    showing_ = Showing{kind, owner, 0, false, test, shows_++ % 2, std::move(reports)};
    if (showing_.reports.opened) Post(owner, showing_.reports.opened);
    return true;
}

void AdNetwork::Post(OwnerId owner, std::function<void()> event, double delaySeconds) {
    Queue(owner, delaySeconds).event = std::move(event);
}

AdNetwork::Pending& AdNetwork::Queue(OwnerId owner, double delaySeconds) {
    std::shared_ptr<Pending> p;
    if (spare_.empty()) {
        p = std::make_shared<Pending>();
    } else {
        p = std::move(spare_.back());
        spare_.pop_back();
    }
    p->owner = owner;
    p->due = clock_ + std::max(0.0, delaySeconds);
    p->seq = ++seq_;
    p->cancelled = false;
    queue_.push_back(std::move(p));
    // The reference points at the entry and not into the vector, so it stays valid when the queue
    // grows.
    return *queue_.back();
}

void AdNetwork::Recycle(std::shared_ptr<Pending>& p) {
    // Only an entry nobody else holds is reused; the captured state goes now, not at the next use.
    if (p.use_count() != 1) return p.reset();
    p->event = nullptr;
    // Deliver prefers load to event, so a leftover load would run in place of an event posted with
    // this entry.
    p->load = nullptr;
    spare_.push_back(std::move(p));
}

bool AdNetwork::CanClose() const {
    switch (showing_.kind) {
        case AdOverlay::Kind::Interstitial:
            return showing_.seconds + kEpsilon >= AdOverlay::kInterstitialClosable;
        case AdOverlay::Kind::Rewarded:
            return true;
        case AdOverlay::Kind::None:
            return false;
    }
    return false;
}

AdOverlay::State AdNetwork::overlay() const {
    AdOverlay::State s;
    s.kind = showing_.kind;
    if (s.kind == AdOverlay::Kind::None) return s;
    s.secondsShown = showing_.seconds;
    // An advert may stay open past its length; at 6 s this gives 0 and not -1.
    s.secondsLeft = std::max(0.0, AdOverlay::kLength - showing_.seconds);
    s.canClose = CanClose();
    s.rewardEarned = showing_.earned;
    s.creative = showing_.creative;
    s.test = showing_.test;
    return s;
}

bool AdNetwork::Close() {
    if (!CanClose()) return false;
    Showing closed = std::move(showing_);
    // Emptied before the report is posted, so the handler that hears of the closing can already
    // open another advert.
    showing_ = Showing{};
    if (closed.reports.closed) {
        // Both results are fixed now: an interstitial closed at 3 s reports completed as false, at
        // 5 s as true.
        bool completed = closed.seconds + kEpsilon >= AdOverlay::kLength;
        Post(closed.owner, [report = std::move(closed.reports.closed), completed, earned = closed.earned] {
            report(completed, earned);
        });
    }
    return true;
}

double AdNetwork::PassFrame(double realSeconds) {
    // Written this way round so that NaN becomes 0 too, not just negative times.
    if (!(realSeconds >= 0)) realSeconds = 0;
    // Runs under an open advert as well, so load delays keep counting down while the game stands
    // still.
    clock_ += realSeconds;
    if (!covering()) return realSeconds;
    showing_.seconds += realSeconds;
    if (showing_.kind == AdOverlay::Kind::Rewarded && !showing_.earned &&
        showing_.seconds + kEpsilon >= AdOverlay::kRewardAfter) {
        // Comes before the automatic close, so an advert reaching both in one frame still reports
        // the reward, and reports it ahead of the closing.
        showing_.earned = true;
        if (showing_.reports.earned) Post(showing_.owner, showing_.reports.earned);
    }
    double autoClose = SdkSettings::Current().autoCloseSeconds();
    // Close can refuse: with autoClose at 0 an interstitial is tried every frame and goes at 2 s.
    // A negative value leaves closing to the viewer.
    if (autoClose >= 0 && showing_.seconds + kEpsilon >= autoClose) Close();
    return 0;
}

void AdNetwork::Deliver() {
    // Only what was due when delivery began: an event that posts another (a failed load starting the
    // next) must not run it in the same pass, or instant failing loads would never let a frame end.
    if (inDelivery_) return;
    delivering_.clear();
    const unsigned long long lastSeq = seq_;
    auto due = [&](const auto& p) { return p->due <= clock_ + kEpsilon && p->seq <= lastSeq; };
    for (auto& p : queue_)
        if (due(p)) delivering_.push_back(p);
    if (delivering_.empty()) return;
    // With the queue's references gone, delivering_ is the sole holder, which is what lets Recycle
    // reuse the entries.
    std::erase_if(queue_, due);
    // Sequence numbers are unique, so a plain sort gives the posting order among equal due times.
    std::sort(delivering_.begin(), delivering_.end(), [](const auto& a, const auto& b) {
        return a->due < b->due || (a->due == b->due && a->seq < b->seq);
    });
    inDelivery_ = true;
    // By index: Forget marks cancelled ones through this list while they run.
    for (size_t i = 0; i < delivering_.size(); ++i) {
        Pending& p = *delivering_[i];
        if (p.cancelled) continue;
        // An exception that got out would skip the remaining events and leave inDelivery_ set, and
        // each later call would then return at once.
        try {
            if (p.load)
                p.load(p.outcome);
            else
                p.event();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in an ad network event: ") + e.what());
        } catch (...) {
            Log::Error("Exception in an ad network event: unknown exception");
        }
    }
    inDelivery_ = false;
    for (auto& p : delivering_) Recycle(p);
    delivering_.clear();
}

void AdNetwork::Reset() {
    queue_.clear();
    // Marked and not cleared, since a reset may come from an event that Deliver is running.
    for (auto& p : delivering_) p->cancelled = true;
    showing_ = Showing{};
    clock_ = 0;
    shows_ = 0;
    draws_.seed(20240601u);
    // seq_ and lastOwner_ run on, so SDK objects that outlive the reset share no id with new ones.
    for (auto& hook : resetHooks_) hook();
}

namespace AdOverlay {
bool covering() { return AdNetwork::Get().covering(); }
State state() { return AdNetwork::Get().overlay(); }
bool Close() { return AdNetwork::Get().Close(); }
double PassFrame(double realSeconds) { return AdNetwork::Get().PassFrame(realSeconds); }
}  // namespace AdOverlay
