#pragma once
// The one simulated ad network both SDK layers (MobileAds.h, VideoAds.h) stand on. A load ends
// after the load delay, filled at the fill rate or failed when failures are forced; a show opens
// the advert overlay (AdOverlay.h). Results reach the SDK objects as events that run on the main
// thread between frames, from the event pump installed into every world.
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/World.h"

class AdNetwork {
public:
    static AdNetwork& Get();

    // Everything an SDK object has pending is filed under its owner id, so destroying the object
    // can drop all of it at once.
    using OwnerId = unsigned long long;
    OwnerId NewOwner() { return ++lastOwner_; }
    void Forget(OwnerId owner);

    enum class LoadOutcome { Filled, NoFill, NetworkError };
    // Decides the outcome now, from the current settings; done runs between frames after the delay.
    void StartLoad(OwnerId owner, std::function<void(LoadOutcome)> done);

    struct ShowReports {
        std::function<void()> opened;
        std::function<void()> earned;  // rewarded adverts, once, when viewed long enough
        std::function<void(bool completed, bool earned)> closed;
    };
    // Opens the overlay; false (and nothing reported) when shows are forced to fail or an advert is
    // already open.
    bool Show(OwnerId owner, AdOverlay::Kind kind, bool test, ShowReports reports);

    // Runs event between frames, after delay real seconds.
    void Post(OwnerId owner, std::function<void()> event, double delaySeconds = 0);

    // The overlay (AdOverlay.h forwards here).
    bool covering() const { return showing_.kind != AdOverlay::Kind::None; }
    AdOverlay::State overlay() const;
    bool Close();
    double PassFrame(double realSeconds);

    // Runs the events that are due; events they post wait for the next call.
    void Deliver();
    size_t pendingEvents() const { return queue_.size(); }
    double clock() const { return clock_; }

    // A fresh network: nothing pending, nothing open, the draws restarted, and every SDK layer
    // back to its first state (tests).
    void Reset();
    void OnReset(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }

private:
    struct Pending {
        OwnerId owner = 0;
        double due = 0;
        unsigned long long seq = 0;
        std::function<void()> event;
        std::function<void(LoadOutcome)> load;  // a load's end runs this instead of event
        LoadOutcome outcome = LoadOutcome::Filled;
        bool cancelled = false;
    };
    struct Showing {
        AdOverlay::Kind kind = AdOverlay::Kind::None;
        OwnerId owner = 0;
        double seconds = 0;
        bool earned = false;
        bool test = false;
        int creative = 0;
        ShowReports reports;
    };
    bool CanClose() const;
    // A queued entry, taken from the spares when there are any: a steady stream of loads and
    // events allocates nothing once the queue has been as long before.
    Pending& Queue(OwnerId owner, double delaySeconds);
    void Recycle(std::shared_ptr<Pending>& p);

    std::vector<std::shared_ptr<Pending>> queue_;
    std::vector<std::shared_ptr<Pending>> delivering_;
    std::vector<std::shared_ptr<Pending>> spare_;
    bool inDelivery_ = false;
    Showing showing_;
    double clock_ = 0;
    unsigned long long seq_ = 0;
    OwnerId lastOwner_ = 0;
    int shows_ = 0;
    std::mt19937 draws_{20240601u};  // its own generator: ads never shift the game's random draws
    std::vector<std::function<void()>> resetHooks_;
};

// Delivers the networks' events at the start of every frame, before input and the game run.
class AdEventPump : public Subsystem {
public:
    void BeginFrame() override { AdNetwork::Get().Deliver(); }
};
