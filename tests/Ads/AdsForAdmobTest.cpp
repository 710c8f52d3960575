/*
 * Drives the AdMob provider against simulated ad loads and judges it by readiness, callbacks, the
 * adverts it holds and the captured log. The usual path is Init, which starts both loads, a step
 * that delivers their results, a show, a close through the overlay, and further steps for the
 * close event and the next load. The settings given to the world make loads fail, shows fail or
 * loads take time; some tests swap them midway to change the outcome of later requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ads/AdsForAdmob.h"
#include "Platform/Ads/AdTestWorld.h"

namespace {

using Lines = std::vector<std::string>;

// The provider's own lines (they all name an event), in order.
Lines EventLines() {
    Lines out;
    for (const Log::Line& l : Log::Captured())
        if (l.text.find("event received") != std::string::npos) out.push_back(l.text);
    return out;
}

// Matches by prefix, so messages that end in varying details, such as load errors, can be counted
// too.
int Count(const std::string& text) {
    const auto& lines = Log::Captured();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const Log::Line& l) { return l.text.starts_with(text); }));
}

TEST(AdsForAdmob, AClosedInterstitialCallsItsCallbackOnceAndLoadsANewOne) {
    // An empty callback must be accepted as well as a real one. Each pass has a world of its own,
    // because the exact counts at the end of the loop need a log that starts empty.
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without one");
        AdTestWorld world;
        AdsForAdmob admob;
        admob.Init();
        world.Step();
        ASSERT_TRUE(admob.IsInterstitial());
        int closed = 0;
        std::function<void()> close;
        if (withCallback) close = [&] { ++closed; };
        EXPECT_TRUE(admob.ShowInterstitial(close));
        // A shown advert is spent at once; the provider is not ready again until the replacement
        // has loaded.
        EXPECT_FALSE(admob.IsInterstitial());
        world.StepSeconds(2);
        ASSERT_TRUE(AdOverlay::Close());
        // One step delivers the close and its callback, but the next load has not ended when
        // readiness is checked.
        world.Step();
        EXPECT_EQ(closed, withCallback ? 1 : 0);
        EXPECT_FALSE(admob.IsInterstitial()) << "the next one is loading";
        world.Step(5);
        EXPECT_TRUE(admob.IsInterstitial());
        // The replacement's load must not run the old callback a second time.
        EXPECT_EQ(closed, withCallback ? 1 : 0);
        // Two loads, the first advert and its replacement, against one opening and one close.
        EXPECT_EQ(Count("HandleAdLoaded event received"), 2);
        EXPECT_EQ(Count("HandleAdOpened event received"), 1);
        EXPECT_EQ(Count("HandleAdClosed event received"), 1);
    }
}

// closeAt is how many seconds the video plays before it is closed: 1 is too early for the reward,
// 5 is enough.
struct RewardCase {
    const char* name;
    double closeAt;
    bool earned;
    Lines lines;
};

void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class AdsForAdmobReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(AdsForAdmobReward, ClosesWithWhetherTheVideoWasWatched) {
    const RewardCase& c = GetParam();
    AdTestWorld world;
    AdsForAdmob admob;
    admob.Init();
    world.Step();
    std::vector<bool> closes;
    ASSERT_TRUE(admob.ShowReward([&](bool earned) { closes.push_back(earned); }));
    world.StepSeconds(c.closeAt);
    ASSERT_TRUE(AdOverlay::Close());
    world.Step(2);
    // Comparing the whole list checks both the value and that the callback ran just once.
    EXPECT_EQ(closes, std::vector<bool>{c.earned});
    Lines rewarded;
    // Leaves out the interstitial's lines, which share the log. Both words are needed:
    // "HandleRewardBasedVideoClosed" does not contain "Rewarded".
    for (const std::string& l : EventLines())
        if (l.find("Rewarded") != std::string::npos || l.find("RewardBased") != std::string::npos)
            rewarded.push_back(l);
    EXPECT_EQ(rewarded, c.lines);
    EXPECT_TRUE(admob.IsReward()) << "the next video has loaded";
}

// The last line of each list belongs to the next video, loaded after the close. The reward is
// reported before the close, so the close callback can already say that it was earned.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsForAdmobReward,
    ::testing::Values(
        RewardCase{"ClosedEarly",
                   1.0,
                   false,
                   {"HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
                    "HandleRewardBasedVideoClosed event received", "HandleRewardedAdLoaded event received"}},
        RewardCase{"Watched",
                   5.0,
                   true,
                   {"HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
                    "HandleRewardBasedVideoRewarded event received for 10 coins",
                    "HandleRewardBasedVideoClosed event received", "HandleRewardedAdLoaded event received"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsForAdmob, ARewardedVideoThatCannotShowClosesNothing) {
    SdkSettings s = SdkSettings::Instant(true);
    s.adFailShows = true;
    AdTestWorld world(s);
    AdsForAdmob admob;
    admob.Init();
    world.Step();
    int closes = 0;
    // The show is accepted and still fails, so a result of true does not promise that the callback
    // will run.
    EXPECT_TRUE(admob.ShowReward([&](bool) { ++closes; }));
    world.Step(3);
    EXPECT_EQ(Count("HandleRewardedAdFailedToShow event received"), 1);
    EXPECT_EQ(closes, 0);
}

TEST(AdsForAdmob, TwoRewardedLoadFailuresMakeOneReloadUntilTheNextRequest) {
    AdTestWorld world(SdkSettings::Instant(false));
    AdsForAdmob admob;
    admob.Init();
    world.Step();
    EXPECT_EQ(admob.failedToLoadCount(), 1);
    // Taken after the first failure, so it is the advert whose own load fails in the next step.
    const MobileAds::RewardedAd* reloaded = admob.rewardedAd();
    world.Step();
    EXPECT_EQ(admob.failedToLoadCount(), 2);
    EXPECT_EQ(admob.rewardedAd(), reloaded) << "the second failure leaves the failed advert in place";
    world.Step(10);
    EXPECT_EQ(admob.failedToLoadCount(), 2) << "and loads nothing more";
    EXPECT_EQ(admob.rewardedAd(), reloaded);
    // Twelve steps have run by now, so one interstitial failure per step is enough to reach 12.
    EXPECT_GE(Count("Load error string: "), 12) << "interstitial failures reload without limit";
    EXPECT_EQ(Count("Load error string: "), Count("Response info: "));

    // Loads can fill from here on, but the rewarded advert has stopped retrying; it takes a new
    // Request to clear the failure count and load it again.
    SdkSettings::SetCurrent(SdkSettings::Instant(true));
    admob.Request();
    EXPECT_EQ(admob.failedToLoadCount(), 0);
    world.Step();
    EXPECT_TRUE(admob.IsReward());
    EXPECT_TRUE(admob.IsInterstitial());
}

TEST(AdsForAdmob, LoadFailuresLogTheErrorAndItsResponseInfo) {
    AdTestWorld world(SdkSettings::Instant(false));
    AdsForAdmob admob;
    admob.Init();
    world.Step();
    ASSERT_GE(Log::Captured().size(), 2u);
    // The error and its response info must be the first two lines, in that order. Only their
    // openings are compared, so the details after them may vary.
    const std::string& error = Log::Captured()[0].text;
    const std::string& info = Log::Captured()[1].text;
    EXPECT_TRUE(error.starts_with(R"(Load error string: { "Code": 3, "Message": "No fill.")")) << error;
    EXPECT_TRUE(info.starts_with(R"(Response info: { "Response ID": )")) << info;
}

// Request() reloads the two adverts it holds: they neither pile up nor hear an earlier load.
TEST(AdsForAdmob, RequestLeavesNoStaleAdvertBehind) {
    AdTestWorld world;
    // Measured first, so the checks below compare against a baseline and do not assume that no
    // other adverts exist.
    const size_t before = MobileAds::LiveAdObjects();
    {
        AdsForAdmob admob;
        admob.Init();
        for (int i = 0; i < 100; ++i) {
            admob.Request();
            world.Step();
        }
        // One interstitial and one rewarded advert, however many requests were made.
        EXPECT_EQ(MobileAds::LiveAdObjects(), before + 2);
        EXPECT_TRUE(admob.IsReward());
    }
    // The provider was destroyed at the end of the scope and must have taken both adverts with it.
    EXPECT_EQ(MobileAds::LiveAdObjects(), before);
}

// The reward button asks every 3 s while nothing is ready: each ask reloads the same two adverts, for
// the publisher's units, and what finally loads serves as a fresh advert does.
TEST(AdsForAdmob, RepeatedRequestsReloadTheAdvertsHeldWhichThenServe) {
    AdTestWorld world(Delayed(1.0));
    AdsForAdmob admob;
    admob.Init();
    const MobileAds::InterstitialAd* interstitial = admob.interstitial();
    const MobileAds::RewardedAd* rewarded = admob.rewardedAd();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_NE(rewarded, nullptr);
    // Each request replaces a one-second load after half a second, so none of them ends: the load
    // from Init is due at 1.0 s but replaced at 0.5 s, and that one is replaced at 1.0 s. The last
    // request, at 2.5 s, fills at 3.5 s, which the one-second step further down reaches.
    for (int i = 0; i < 5; ++i) {
        world.StepSeconds(0.5);
        admob.Request();
    }
    EXPECT_EQ(admob.interstitial(), interstitial);
    EXPECT_EQ(admob.rewardedAd(), rewarded);
    EXPECT_EQ(interstitial->adUnitId(), SdkSettings::Current().admobInterstitialId);
    EXPECT_EQ(rewarded->adUnitId(), SdkSettings::Current().admobRewardedId);
    EXPECT_FALSE(admob.IsReward());
    world.StepSeconds(1.0);
    ASSERT_TRUE(admob.IsReward());
    ASSERT_TRUE(admob.IsInterstitial());
    EXPECT_EQ(Count("HandleRewardedAdLoaded event received"), 1) << "only the last load ended";
    EXPECT_EQ(Count("HandleAdLoaded event received"), 1);
    std::vector<bool> closes;
    ASSERT_TRUE(admob.ShowReward([&](bool earned) { closes.push_back(earned); }));
    world.StepSeconds(5.0);
    ASSERT_TRUE(AdOverlay::Close());
    world.Step();
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(Count("HandleRewardBasedVideoRewarded event received for 10 coins"), 1);
    // The next load needs the full delay of one second again.
    world.StepSeconds(1.0);
    EXPECT_TRUE(admob.IsReward()) << "and the next one loads";
    EXPECT_EQ(admob.rewardedAd(), rewarded);
}

TEST(AdsForAdmob, AReplacedAdvertsLateFailureCannotDestroyAFreshLoad) {
    SdkSettings failing = Delayed(1.0);
    failing.adFailLoads = true;
    AdTestWorld world(failing);
    AdsForAdmob admob;
    admob.Init();  // these loads fail at 1 s
    world.StepSeconds(0.5);
    // Swapped before the request, so the new loads fill while the earlier ones still have their
    // failure ahead of them.
    SdkSettings::SetCurrent(Delayed(1.0));
    admob.Request();  // these fill at 1.5 s
    const MobileAds::RewardedAd* fresh = admob.rewardedAd();
    // Runs from 0.5 s to 1.5 s, past the old failure at 1 s and up to the new fill. If the old
    // failure were still heard, it would log an error and raise the count.
    world.StepSeconds(1.0);
    EXPECT_EQ(Count("Load error string: "), 0);
    EXPECT_EQ(admob.failedToLoadCount(), 0);
    EXPECT_EQ(admob.rewardedAd(), fresh);
    EXPECT_TRUE(admob.IsReward());
    EXPECT_TRUE(admob.IsInterstitial());
}

}  // namespace
