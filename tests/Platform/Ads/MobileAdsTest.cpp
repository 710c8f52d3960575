/*
 * Checks the adverts' public classes, the overlay's closing rules and the network's event queue
 * against simulated time. Calls such as LoadAd and Show queue their events, and a later frame of
 * the test world delivers them, so the cases step the world before they look at what was heard. A
 * frame lasts 0.1 s here, which makes the timings exact counts of frames. The world has to exist
 * before a case uses the network, because its constructor installs the settings and resets the
 * network.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdTestWorld.h"
#include "Platform/Ads/MobileAds.h"
#include "Platform/Core/Time.h"

using namespace MobileAds;

namespace {

// Records every event of one advert as text, in order.
struct Recorder {
    // The handlers capture this object's address, so a recorder must not be moved or copied while
    // an advert it watches can still report.
    std::vector<std::string> events;
    void Watch(InterstitialAd& ad) {
        ad.OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
        ad.OnAdFailedToLoad.Subscribe(
            [this](const AdError& e) { events.push_back("failed " + std::to_string(e.GetCode())); });
        ad.OnAdOpening.Subscribe([this] { events.push_back("opening"); });
        ad.OnAdClosed.Subscribe([this] { events.push_back("closed"); });
    }
    // Same texts as for an interstitial, plus the two events that only a rewarded advert has: a
    // failed show and an earned reward.
    void Watch(RewardedAd& ad) {
        ad.OnAdLoaded.Subscribe([this] { events.push_back("loaded"); });
        ad.OnAdFailedToLoad.Subscribe(
            [this](const AdError& e) { events.push_back("failed " + std::to_string(e.GetCode())); });
        ad.OnAdOpening.Subscribe([this] { events.push_back("opening"); });
        ad.OnAdFailedToShow.Subscribe([this](const AdError&) { events.push_back("failed to show"); });
        ad.OnUserEarnedReward.Subscribe([this](const Reward& r) {
            // The cast drops the fraction, so the text reads "earned 10 coins" without decimals.
            events.push_back("earned " + std::to_string(int(r.Amount)) + " " + r.Type);
        });
        ad.OnAdClosed.Subscribe([this] { events.push_back("closed"); });
    }
};

using Events = std::vector<std::string>;

struct LoadCase {
    const char* name;
    double fillRate;
    bool forceFail;
    Events expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class MobileAdsLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(MobileAdsLoad, EndsAfterTheDelayWithTheNetworksAnswer) {
    const LoadCase& c = GetParam();
    // Both kinds of advert load under the same settings, so a difference between their results
    // would come from the classes themselves.
    SdkSettings s = Delayed(1.0);
    s.adFillRate = c.fillRate;
    s.adFailLoads = c.forceFail;
    AdTestWorld world(s);
    InterstitialAd interstitial("ca-app-pub-0000000000000000/0000000000");
    RewardedAd rewarded("ca-app-pub-0000000000000000/0000000001");
    Recorder ri, rr;
    ri.Watch(interstitial);
    rr.Watch(rewarded);
    interstitial.LoadAd(AdRequest::Builder().Build());
    rewarded.LoadAd(AdRequest::Builder().Build());

    // Nine frames pass without an answer and the tenth completes the 1 s delay. StepSeconds rounds
    // to whole frames, so a quotient just below nine does not lose one.
    world.StepSeconds(0.9);
    EXPECT_TRUE(ri.events.empty());
    world.StepSeconds(0.1);
    EXPECT_EQ(ri.events, c.expected);
    EXPECT_EQ(rr.events, c.expected);
    // Taken from the expected events, so IsLoaded has to agree with what was reported.
    bool filled = c.expected == Events{"loaded"};
    EXPECT_EQ(interstitial.IsLoaded(), filled);
    EXPECT_EQ(rewarded.IsLoaded(), filled);
}

// The last case shows that a forced failure wins over a fill rate of 1, and that its code 2
// differs from the 3 of a request without fill.
INSTANTIATE_TEST_SUITE_P(Outcomes, MobileAdsLoad,
                         ::testing::Values(LoadCase{"Filled", 1.0, false, {"loaded"}},
                                           LoadCase{"NeverFilled", 0.0, false, {"failed 3"}},
                                           LoadCase{"ForcedFailure", 1.0, true, {"failed 2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MobileAds, LoadErrorsHaveTextForms) {
    AdTestWorld world(SdkSettings::Instant(false));
    InterstitialAd ad("unit");
    std::string error, response;
    ad.OnAdFailedToLoad.Subscribe([&](const AdError& e) {
        error = e.ToString();
        response = e.GetResponseInfo().ToString();
    });
    ad.LoadAd({});
    world.Step();
    EXPECT_NE(error.find(R"("Code": 3)"), std::string::npos) << error;
    EXPECT_NE(error.find(R"("Message": "No fill.")"), std::string::npos) << error;
    EXPECT_NE(error.find(response), std::string::npos) << "the error's text form holds its response info";
    EXPECT_NE(response.find(R"("Response ID": ")"), std::string::npos) << response;
}

// One viewing of a rewarded video: when it is closed, and the full list of events from loading to
// closing.
struct ShowCase {
    const char* name;
    double closeAt;  // seconds after opening
    Events expected;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class RewardedShowing : public ::testing::TestWithParam<ShowCase> {};

TEST_P(RewardedShowing, EarnsOnlyWhenViewedFiveSeconds) {
    const ShowCase& c = GetParam();
    AdTestWorld world;
    RewardedAd ad("unit");
    Recorder r;
    r.Watch(ad);
    ad.LoadAd({});
    world.Step();
    ad.Show();
    EXPECT_TRUE(AdOverlay::covering());
    EXPECT_EQ(AdOverlay::state().kind, AdOverlay::Kind::Rewarded);
    EXPECT_TRUE(AdOverlay::state().canClose) << "a rewarded video can be closed at once";
    world.StepSeconds(c.closeAt);
    // The state shows the reward while the advert is still open, at exactly 5 s as well as later.
    EXPECT_EQ(AdOverlay::state().rewardEarned, c.closeAt >= 5);
    ASSERT_TRUE(AdOverlay::Close());
    EXPECT_FALSE(AdOverlay::covering());
    // Close queues its event, so one more frame has to run before the list is complete.
    world.Step();
    EXPECT_EQ(r.events, c.expected);
    EXPECT_FALSE(ad.IsLoaded()) << "a shown advert is spent";
}

// At 5 s the reward comes before the close event, so a game can rely on having it when the advert
// goes away.
INSTANTIATE_TEST_SUITE_P(
    CloseTimes, RewardedShowing,
    ::testing::Values(ShowCase{"ClosedEarly", 1.0, {"loaded", "opening", "closed"}},
                      ShowCase{"Watched", 5.0, {"loaded", "opening", "earned 10 coins", "closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MobileAds, InterstitialClosesFromTwoSecondsWhileTheGameClockStands) {
    AdTestWorld world;
    InterstitialAd ad("unit");
    Recorder r;
    r.Watch(ad);
    ad.LoadAd({});
    world.Step();
    ad.Show();
    EXPECT_EQ(r.events, Events{"loaded"}) << "events wait for the frame";
    world.Step();
    EXPECT_EQ(r.events, (Events{"loaded", "opening"}));
    const float gameClock = Time::time();
    // With the frame above, 1.9 s have now been shown. The next single frame reaches 2 s, where
    // closing is allowed and 5 - 2 = 3 s are left.
    world.StepSeconds(1.8);
    EXPECT_FALSE(AdOverlay::state().canClose);
    // A refused Close returns false and leaves the advert open, so the same call can succeed
    // later.
    EXPECT_FALSE(AdOverlay::Close());
    world.Step();
    EXPECT_TRUE(AdOverlay::state().canClose);
    EXPECT_NEAR(AdOverlay::state().secondsLeft, 3.0, 1e-6);
    // Compared exactly, since the clock must stand still rather than run slowly. The time scale
    // stays at 1, so the halt does not show up as a changed scale.
    EXPECT_EQ(Time::time(), gameClock) << "no game time passes behind the advert";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(AdOverlay::Close());
    world.Step();
    EXPECT_EQ(r.events, (Events{"loaded", "opening", "closed"}));
    world.Step();
    EXPECT_GT(Time::time(), gameClock) << "the clock runs again once it is closed";
}

TEST(MobileAds, ADestroyedAdvertReportsNothingMore) {
    AdTestWorld world(Delayed(1.0));
    // The count covers the whole process, so the checks below compare with this starting value
    // rather than with fixed numbers.
    const size_t before = LiveAdObjects();
    // Held by pointer so that the two ways to go can be told apart: this one is ended by Destroy
    // while its object lives on, the other is deleted outright.
    auto loading = std::make_unique<RewardedAd>("unit");
    auto showing = std::make_unique<RewardedAd>("unit");
    EXPECT_EQ(LiveAdObjects(), before + 2);
    int heard = 0;
    for (RewardedAd* ad : {loading.get(), showing.get()}) {
        ad->OnAdLoaded.Subscribe([&] { ++heard; });
        ad->OnAdClosed.Subscribe([&] { ++heard; });
        ad->OnUserEarnedReward.Subscribe([&](const Reward&) { ++heard; });
    }
    showing->LoadAd({});
    world.StepSeconds(1.0);
    ASSERT_TRUE(showing->IsLoaded());
    // Loading the second advert was heard, so the count restarts before the part that must be
    // silent.
    heard = 0;
    loading->LoadAd({});
    showing->Show();
    loading->Destroy();
    showing.reset();
    EXPECT_EQ(LiveAdObjects(), before) << "destroyed and deleted adverts are both gone";
    // Six seconds outlast both the 1 s load still pending and the 5 s to a reward, so either event
    // would have been heard by now had it survived.
    world.StepSeconds(6.0);
    EXPECT_TRUE(AdOverlay::Close()) << "the advert on screen still closes";
    world.Step();
    EXPECT_EQ(heard, 0);
    // The object still exists after Destroy, so its empty list of handlers can be examined.
    EXPECT_EQ(loading->OnAdLoaded.size(), 0u) << "destroying unsubscribes";
}

// A reload of the same advert: the earlier load's result never comes, the later one's does, and a
// failure names the load it belongs to.
TEST(MobileAds, ALoadReplacesThePendingOneOfTheSameAdvert) {
    for (bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled" : "failing");
        SdkSettings s = Delayed(1.0);
        s.adFailLoads = !filled;
        AdTestWorld world(s);
        RewardedAd ad("unit");
        Recorder r;
        r.Watch(ad);
        std::string response;
        ad.OnAdFailedToLoad.Subscribe(
            [&](const AdError& e) { response = e.GetResponseInfo().GetResponseId(); });
        // The first load would answer at 1 s. The second starts at 0.5 s, so the check at 1 s
        // finds nothing and the answer comes at 1.5 s.
        ad.LoadAd({});
        world.StepSeconds(0.5);
        ad.LoadAd({});
        world.StepSeconds(0.5);
        EXPECT_TRUE(r.events.empty()) << "the first load's result is dropped";
        world.StepSeconds(0.5);
        EXPECT_EQ(r.events, filled ? Events{"loaded"} : Events{"failed 2"});
        EXPECT_EQ(ad.IsLoaded(), filled);
        if (!filled) {
            // The end of the id tells the second load from the one it replaced.
            EXPECT_TRUE(response.ends_with("-2")) << response;
        }
        ad.LoadAd({});
        world.StepSeconds(1.0);
        // Two results from three loads: the second and third each reported once, and the replaced
        // one did not turn up late.
        EXPECT_EQ(r.events.size(), 2u) << "a loaded or failed advert loads again";
    }
}

// Queued events are kept for reuse once run or forgotten; what they captured must go with them.
TEST(AdNetwork, RunAndForgottenEventsLetGoOfWhatTheyHeld) {
    AdTestWorld world;
    AdNetwork& network = AdNetwork::Get();
    const AdNetwork::OwnerId a = network.NewOwner(), b = network.NewOwner();
    auto held = std::make_shared<int>(0);
    network.Post(a, [held] { ++*held; });
    network.Post(
        b, [held] { ++*held; }, 10);
    // One reference is the local one and each queued function holds a copy, which makes three.
    // Running the first brings it to two, and forgetting the other owner's event, still nearly 10
    // s away, brings it to one.
    EXPECT_EQ(held.use_count(), 3);
    world.Step();
    EXPECT_EQ(*held, 1);
    EXPECT_EQ(held.use_count(), 2);
    network.Forget(b);
    EXPECT_EQ(held.use_count(), 1);
    std::vector<int> order;
    // Odd numbers are due at once and even ones 0.05 s later. Both times fall within one 0.1 s
    // frame, so a single step must sort them: 1 and 3, then 0 and 2.
    for (int i = 0; i < 4; ++i)
        network.Post(
            a, [&order, i] { order.push_back(i); }, i % 2 ? 0 : 0.05);
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2})) << "by due time, then in posting order";
    EXPECT_EQ(*held, 1);
}

TEST(MobileAds, AShowThatCannotOpenIsReportedForRewardedAdverts) {
    SdkSettings s = SdkSettings::Instant(true);
    s.adFailShows = true;
    AdTestWorld world(s);
    RewardedAd rewarded("unit");
    InterstitialAd interstitial("unit");
    Recorder rr, ri;
    rr.Watch(rewarded);
    ri.Watch(interstitial);
    rewarded.LoadAd({});
    interstitial.LoadAd({});
    world.Step();
    rewarded.Show();
    interstitial.Show();
    world.Step();
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(rr.events, (Events{"loaded", "failed to show"}));
    EXPECT_EQ(ri.events, Events{"loaded"}) << "the interstitial has no event for it";
    // A failed show uses up the advert as a successful one does, so the game has to load again
    // before another try.
    EXPECT_FALSE(rewarded.IsLoaded());
    EXPECT_FALSE(interstitial.IsLoaded());
}

TEST(MobileAds, OneAdvertAtATime) {
    AdTestWorld world;
    InterstitialAd first("unit");
    RewardedAd second("unit");
    Recorder r;
    r.Watch(second);
    first.LoadAd({});
    second.LoadAd({});
    world.Step();
    first.Show();
    // The second advert is refused, not queued behind the first, and it learns this through its
    // failed-to-show event.
    second.Show();
    world.Step();
    EXPECT_EQ(AdOverlay::state().kind, AdOverlay::Kind::Interstitial);
    EXPECT_EQ(r.events, (Events{"loaded", "failed to show"}));
}

TEST(MobileAds, InitializeCompletesBetweenFrames) {
    AdTestWorld world;
    int completed = 0;
    // Adds one for a call that reports ready, so a repeated callback or one that is not ready
    // would also fail the count.
    Initialize([&](const InitializationStatus& status) { completed += status.ready; });
    EXPECT_TRUE(initialized());
    EXPECT_EQ(completed, 0);
    world.Step();
    EXPECT_EQ(completed, 1);
}

TEST(AdOverlay, ClosesItselfAfterTheAutoCloseTimeNeverBeforeItMay) {
    struct Case {
        std::optional<double> autoClose;
        AdOverlay::Kind kind;
        double closedAfter;  // negative: stays open
    };
    // The interstitial asks for 0.5 s but may not close before 2 s, so it waits until then; a
    // rewarded video may close at once and keeps to 0.5 s. Without a setting the video runs its
    // full 5 s, and a negative one turns closing by itself off.
    const Case cases[] = {
        {std::nullopt, AdOverlay::Kind::Rewarded, 5.0},  // headless default
        {0.5, AdOverlay::Kind::Interstitial, 2.0},
        {0.5, AdOverlay::Kind::Rewarded, 0.5},
        {-1.0, AdOverlay::Kind::Rewarded, -1},
    };
    for (const Case& c : cases) {
        SdkSettings s = SdkSettings::Instant(true);
        s.adAutoClose = c.autoClose;
        AdTestWorld world(s);
        AdNetwork& network = AdNetwork::Get();
        bool earned = false, closed = false;
        ASSERT_TRUE(network.Show(network.NewOwner(), c.kind, false,
                                 {{}, [&] { earned = true; }, [&](bool, bool) { closed = true; }}));
        double shown = 0;
        // The limit of 10 s ends the loop for the case that stays open.
        while (AdOverlay::covering() && shown < 10) {
            world.Step();
            // The frame in which the advert closes is counted too, so 2 s means 20 frames. Adding
            // 0.1 repeatedly is not exact, hence the tolerance in the check.
            shown += world.frame;
        }
        world.Step();
        if (c.closedAfter < 0) {
            EXPECT_TRUE(AdOverlay::covering());
            // The advert is still open here; the world's destructor resets the network before the
            // next case begins.
            continue;
        }
        EXPECT_NEAR(shown, c.closedAfter, 1e-6);
        EXPECT_TRUE(closed);
        // Closing by itself at exactly 5 s still grants the reward, while the video cut off at 0.5
        // s and the interstitial grant none.
        EXPECT_EQ(earned, c.kind == AdOverlay::Kind::Rewarded && c.closedAfter >= 5);
    }
}

}  // namespace
