/*
 * Tests the ad facade's throttling, its choice of provider, its behaviour when a second facade
 * appears and the provider list it builds. Most tests use fake providers whose readiness is set by
 * the test, with a wall clock moved by hand; the last one builds the real providers. Settings,
 * provider count and clock must be in place before a facade is created, because it fills its list
 * and takes its first time stamp as it wakes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads/Ad.h"
#include "Ads/AdsForAdmob.h"
#include "Ads/AdsForVideoSdk.h"
#include "FakeAds.h"
#include "Platform/Ads/AdTestWorld.h"
#include "Platform/Core/SceneManager.h"

namespace {

// Keeps the throttle's messages in the order they were logged, so comparing the whole list notices
// a message too many as well as a missing one.
std::vector<std::string> SkipLines() {
    std::vector<std::string> out;
    for (const Log::Line& l : Log::Captured())
        if (l.text.starts_with("Skip ")) out.push_back(l.text);
    return out;
}

// Puts the fakes' static counters back for each test, since an earlier case may have left them
// changed. The clock is declared after the world, so it is destroyed first and real time returns
// before the world goes.
class AdFacade : public ::testing::Test {
protected:
    AdFacade() {
        FakeProvidersAd::providers = 2;
        FakeProvidersAd::inits = 0;
    }
    AdTestWorld world;
    FakeWallClock clock;
};

struct Call {
    int at;  // wall-clock seconds after the facade was created
    bool skip;
    bool ready;
    bool shows;
};

// One facade setup and the calls made on it in turn. A limit of -1 stays out of the way of the
// other one, and logged holds the skip messages expected over the whole run.
struct ThrottleCase {
    const char* name;
    int pauseCount;
    int adsTime;
    std::vector<Call> calls;
    std::vector<std::string> logged;
};

void PrintTo(const ThrottleCase& c, std::ostream* os) { *os << c.name; }

class AdThrottles : public AdFacade, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(AdThrottles, LetThroughExactlyTheAllowedAttempts) {
    const ThrottleCase& c = GetParam();
    FakeProvidersAd& ad = MakeAd("Ads", c.pauseCount, c.adsTime);
    // Only this provider is ever made ready, so its number of shows is the number for the whole
    // facade.
    FakeProvider& first = ad.fake(0);
    int expectedShows = 0;
    for (size_t i = 0; i < c.calls.size(); ++i) {
        const Call& call = c.calls[i];
        clock.At(call.at);
        first.interstitialReady = call.ready;
        EXPECT_EQ(ad.ShowAd(call.skip, nullptr), call.shows) << "call " << i + 1;
        expectedShows += call.shows;
    }
    EXPECT_EQ(first.interstitialsShown, expectedShows);
    EXPECT_EQ(SkipLines(), c.logged);
}

// Matches the fake clock's start, so a case adds only the seconds: kDay + "31" is 31 seconds after
// creation. Cases that log a time must stay within the first minute.
const std::string kDay = "2024-05-01 12:00:";

// A time message gives the stamp to get past, then the current time: a show at 1 s with a 30 s gap
// stamps 31, so 11 is refused and 32 passes. An equal time is refused too, as the creation case
// shows with 00 against 00. In the skip case the call at 31 is refused by the count, and 32 passes
// only because the skipping show at 2 did not move the stamp to 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdThrottles,
    ::testing::Values(
        ThrottleCase{"TenAndThirtyOneSecondsApart",
                     -1,
                     30,
                     {{1, false, true, true}, {11, false, true, false}, {32, false, true, true}},
                     {"Skip Time " + kDay + "31 " + kDay + "11"}},
        ThrottleCase{"AnAttemptWithNothingLoadedStillBlocks",
                     -1,
                     30,
                     {{1, false, false, false}, {11, false, true, false}, {32, false, true, true}},
                     {"Skip Time " + kDay + "31 " + kDay + "11"}},
        ThrottleCase{"TheCreationMomentBlocksItself",
                     -1,
                     30,
                     {{0, false, true, false}},
                     {"Skip Time " + kDay + "00 " + kDay + "00"}},
        ThrottleCase{"SkipBypassesBothAndTouchesNeither",
                     2,
                     30,
                     {{1, false, true, true},
                      {2, true, true, true},
                      {3, true, false, false},
                      {4, false, true, false},
                      {31, false, true, false},
                      {32, false, true, true}},
                     {"Skip Count 1 2", "Skip Count 2 2"}},
        ThrottleCase{"PauseCountTwoLetsEveryThirdCallThrough",
                     2,
                     -1,
                     {{1, false, true, true},
                      {2, false, true, false},
                      {3, false, true, false},
                      {4, false, true, true},
                      {5, false, true, false},
                      {6, false, true, false},
                      {7, false, true, true}},
                     {"Skip Count 1 2", "Skip Count 2 2", "Skip Count 1 2", "Skip Count 2 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
    const char* name;
    int providers;
    bool firstReady, secondReady;
    int server;  // index of the provider that shows, -1 none
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class AdProviderOrder : public AdFacade, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(AdProviderOrder, TheFirstReadyProviderServes) {
    const OrderCase& c = GetParam();
    // Set before MakeAd, because Init reads it while the facade is being created.
    FakeProvidersAd::providers = c.providers;
    FakeProvidersAd& ad = MakeAd();
    for (int i = 0; i < c.providers; ++i) {
        ad.fake(i).interstitialReady = ad.fake(i).rewardReady = (i == 0 ? c.firstReady : c.secondReady);
    }
    EXPECT_EQ(ad.IsReward(), c.server >= 0);
    EXPECT_EQ(ad.IsInterstitial(), c.server >= 0);
    // An earned reward adds 10 and an unearned one adds 1, so one call with true gives 10, while a
    // repeat would give 20.
    int rewardClosed = 0, interstitialClosed = 0;
    EXPECT_EQ(ad.ShowReward([&](bool earned) { rewardClosed += earned ? 10 : 1; }), c.server >= 0);
    // At the moment of creation the time limit would refuse the interstitial, whatever the
    // providers have ready.
    clock.At(1);
    EXPECT_EQ(ad.ShowAd(false, [&] { ++interstitialClosed; }), c.server >= 0);
    for (int i = 0; i < c.providers; ++i) {
        FakeProvider& p = ad.fake(i);
        EXPECT_EQ(p.rewardsShown, i == c.server ? 1 : 0) << "provider " << i;
        EXPECT_EQ(p.interstitialsShown, i == c.server ? 1 : 0) << "provider " << i;
        // A provider that showed nothing holds empty callbacks, and calling an empty std::function
        // throws.
        if (i != c.server) continue;
        p.closeReward(true);
        p.closeInterstitial();
    }
    EXPECT_EQ(rewardClosed, c.server >= 0 ? 10 : 0) << "the close callback reaches the provider as given";
    EXPECT_EQ(interstitialClosed, c.server >= 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdProviderOrder,
                         ::testing::Values(OrderCase{"NoProviders", 0, false, false, -1},
                                           OrderCase{"NothingReady", 2, false, false, -1},
                                           OrderCase{"OnlyTheSecondNetwork", 2, false, true, 1},
                                           OrderCase{"BothReady", 2, true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFacade, ASecondAdChangesNothing) {
    FakeProvidersAd& first = MakeAd();
    // The second facade is created by the scene load itself, while the first one is still alive.
    SceneManager::Register("later", [] { MakeAd("Ads again"); });
    ASSERT_TRUE(SceneManager::LoadNow(world, "later"));
    SceneManager::Unregister("later");
    ASSERT_TRUE(Ad::Inst) << "the first facade survives the scene load";
    EXPECT_EQ(Ad::Inst.get(), &first);
    // The counter is shared by all instances, so 1 means the second facade never ran Init; its
    // empty list below agrees.
    EXPECT_EQ(FakeProvidersAd::inits, 1);
    auto* second = GameObject::Find("Ads again")->GetComponent<FakeProvidersAd>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->providerCount(), 0u);
    EXPECT_FALSE(second->gameObject().dontDestroyOnLoad());
}

TEST(AdProviders, TheSecondNetworkJoinsOnlyWhereItIsSupported) {
    for (bool supported : {true, false}) {
        SdkSettings s = SdkSettings::Instant(true);
        s.videoAdsSupported = supported;
        AdTestWorld world(s);
        ListedAd& ad = MakeAd<ListedAd>();
        ASSERT_EQ(ad.providerCount(), supported ? 2u : 1u);
        // The order matters as well as the types, since the first ready provider in the list
        // serves.
        EXPECT_NE(dynamic_cast<AdsForAdmob*>(&ad.provider(0)), nullptr);
        if (supported) {
            EXPECT_NE(dynamic_cast<AdsForVideoSdk*>(&ad.provider(1)), nullptr);
        }
        EXPECT_EQ(Log::Contains(Log::Level::Warning, "Advertisement.isNotSupported"), !supported);
        world.Step();
        EXPECT_TRUE(ad.IsReward()) << "the providers load at once";
    }
}

}  // namespace
