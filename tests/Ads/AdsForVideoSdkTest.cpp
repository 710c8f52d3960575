/*
 * Tests how the video provider turns finish reports into callbacks, and what it does when a show
 * fails, nothing has loaded or the device is unsupported. The table of cases calls
 * OnVideoAdsDidFinish directly with both callbacks stored, so each pair of placement and result is
 * checked alone; the other tests use the world's steps and the overlay. A callback is used up by
 * the first result the provider knows, while later reports are still logged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Ads/AdsForVideoSdk.h"
#include "Platform/Ads/AdTestWorld.h"

namespace {

// rewarded tells which callback the report must reach, and earned what the reward callback is
// given. A case with no logged line has a result the provider does not know; rewarded and earned
// are not read there, because the test returns before them.
struct FinishCase {
    const char* name;
    const char* placement;
    ShowResult result;
    std::optional<Log::Line> logged;
    bool rewarded;
    bool earned;
};

// The case's name, where the test list would otherwise print the case's bytes.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class AdsForVideoSdkFinish : public ::testing::TestWithParam<FinishCase> {};

TEST_P(AdsForVideoSdkFinish, CallsTheStoredCallbackOnce) {
    const FinishCase& c = GetParam();
    AdTestWorld world;
    AdsForVideoSdk video;
    ASSERT_TRUE(video.Init());
    world.Step();
    std::vector<bool> rewards;
    int interstitials = 0;
    // Both callbacks stored; the network's own reports wait for a frame that never comes.
    ASSERT_TRUE(video.ShowInterstitial([&] { ++interstitials; }));
    ASSERT_TRUE(video.ShowReward([&](bool earned) { rewards.push_back(earned); }));
    // Drops the lines written while starting and showing, so the log compared below holds only the
    // two reports.
    Log::ClearCapture();

    // The second report finds its callback already used: it must log again but call nothing.
    for (int report = 0; report < 2; ++report) video.OnVideoAdsDidFinish(c.placement, c.result);

    std::vector<Log::Line> expectedLog;
    if (c.logged) expectedLog = {*c.logged, *c.logged};
    EXPECT_EQ(Log::Captured(), expectedLog) << "every report logs, also one with nothing to call";
    if (!c.logged) {
        EXPECT_TRUE(rewards.empty());
        EXPECT_EQ(interstitials, 0);
        // The callback for this placement is still stored, so a known result now reaches it. The
        // sum is 1 whichever of the two callbacks it was.
        video.OnVideoAdsDidFinish(c.placement, ShowResult::Finished);
        EXPECT_EQ(rewards.size() + interstitials, 1u) << "an unknown result keeps the callback";
        return;
    }
    if (c.rewarded) {
        EXPECT_EQ(rewards, std::vector<bool>{c.earned});
        EXPECT_EQ(interstitials, 0);
    } else {
        EXPECT_TRUE(rewards.empty());
        EXPECT_EQ(interstitials, 1);
    }
}

using L = Log::Level;
// "rewardedVideo" leads to the reward callback, while "video" and even "banner" lead to the
// interstitial one. Finished is the one result that earns the reward; an interstitial's callback
// carries no result and runs on Failed and Skipped too. The value 7 matches none of the three
// named results, so it neither logs nor uses up a callback.
INSTANTIATE_TEST_SUITE_P(
    Results, AdsForVideoSdkFinish,
    ::testing::Values(
        FinishCase{"RewardedFailed", "rewardedVideo", ShowResult::Failed,
                   Log::Line{L::Error, "Rewarded The ad failed to be shown."}, true, false},
        FinishCase{"RewardedSkipped", "rewardedVideo", ShowResult::Skipped,
                   Log::Line{L::Info, "Rewarded The ad was skipped before reaching the end."}, true, false},
        FinishCase{"RewardedFinished", "rewardedVideo", ShowResult::Finished,
                   Log::Line{L::Info, "Rewarded The ad was successfully shown."}, true, true},
        FinishCase{"RewardedUnknownResult", "rewardedVideo", static_cast<ShowResult>(7), std::nullopt, true,
                   false},
        FinishCase{"InterstitialFailed", "video", ShowResult::Failed,
                   Log::Line{L::Error, "Interstitial The in ad failed to be shown."}, false, false},
        FinishCase{"InterstitialSkipped", "video", ShowResult::Skipped,
                   Log::Line{L::Info, "Interstitial The in ad was skipped before reaching the end."}, false,
                   false},
        FinishCase{"OtherPlacementCountsAsInterstitial", "banner", ShowResult::Finished,
                   Log::Line{L::Info, "Interstitial The in ad was successfully shown."}, false, false},
        FinishCase{"InterstitialUnknownResult", "video", static_cast<ShowResult>(7), std::nullopt, false,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsForVideoSdk, ASkippedVideoClosesWithFalseOnce) {
    AdTestWorld world;
    AdsForVideoSdk video;
    video.Init();
    world.Step();
    std::vector<bool> closes;
    ASSERT_TRUE(video.ShowReward([&](bool earned) { closes.push_back(earned); }));
    world.StepSeconds(1);
    ASSERT_TRUE(AdOverlay::Close());
    // Takes more steps than the close should need, so that a second call would have the chance to
    // appear.
    world.Step(3);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_TRUE(Log::Contains(Log::Level::Info, "Rewarded The ad was skipped before reaching the end."));
}

TEST(AdsForVideoSdk, AnInterstitialThatFailsToShowStillCallsItsCallback) {
    SdkSettings s = SdkSettings::Instant(true);
    s.adFailShows = true;
    AdTestWorld world(s);
    AdsForVideoSdk video;
    video.Init();
    world.Step();
    int closes = 0;
    // The show is accepted, and its failure arrives with the next step as a finish report that
    // still runs the callback. Code waiting for the interstitial to close is therefore released
    // even though no advert was seen.
    ASSERT_TRUE(video.ShowInterstitial([&] { ++closes; }));
    world.Step();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Interstitial The in ad failed to be shown."));
}

TEST(AdsForVideoSdk, ShowsNothingWhenNothingIsReady) {
    AdTestWorld world(SdkSettings::Instant(false));
    AdsForVideoSdk video;
    video.Init();
    world.Step();
    EXPECT_TRUE(
        Log::Contains(Log::Level::Info, "OnVideoSdkAdsDidError load of rewardedVideo failed: no fill"));
    int closes = 0;
    // A refused show returns false and must not run its callback later: the step after both calls
    // leaves the count at 0 and the overlay down.
    EXPECT_FALSE(video.ShowReward([&](bool) { ++closes; }));
    EXPECT_FALSE(video.ShowInterstitial([&] { ++closes; }));
    world.Step();
    EXPECT_FALSE(AdOverlay::covering());
    EXPECT_EQ(closes, 0);
}

TEST(AdsForVideoSdk, AnUnsupportedDeviceIsWarnedAboutAndNeverJoins) {
    SdkSettings s = SdkSettings::Instant(true);
    s.videoAdsSupported = false;
    AdTestWorld world(s);
    AdsForVideoSdk video;
    EXPECT_FALSE(video.Init());
    // Compares the whole log, so the warning must be the only line, with no trace of a load being
    // tried.
    EXPECT_EQ(Log::Captured(),
              (std::vector<Log::Line>{{Log::Level::Warning, "Advertisement.isNotSupported"}}));
    EXPECT_FALSE(VideoAds::isInitialized());
    // Checked after the refused Init, so the id is available even when the SDK was never
    // initialized.
    EXPECT_EQ(AdsForVideoSdk::VideoSdkGameId, "1234567") << "the game id comes from the settings";
}

}  // namespace
