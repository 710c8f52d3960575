/*
 * Drives the static VideoAds interface inside an AdTestWorld and compares the events that a
 * registered listener records as text. The usual order is to build the world, add the listener,
 * initialise, step until the placements are ready, show one, close the overlay and step again.
 * Loads and reloads are seen only after the world has stepped. Tests of a show clear the events of
 * the setup first, so that they judge only what the show caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdTestWorld.h"
#include "Platform/Ads/VideoAds.h"

namespace {

using Events = std::vector<std::string>;

const char* ResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    return "?";
}

// Turns each callback into one string, so a single vector holds both the content and the order of
// events. It is registered for exactly its own lifetime. The tests declare it after the world, so
// it is removed before the world is destroyed.
struct Listener : IVideoAdsListener {
    Events events;
    Listener() { VideoAds::AddListener(*this); }
    ~Listener() override { VideoAds::RemoveListener(*this); }
    void OnVideoAdsReady(const std::string& p) override { events.push_back("ready " + p); }
    void OnVideoAdsDidError(const std::string& m) override { events.push_back("error " + m); }
    void OnVideoAdsDidStart(const std::string& p) override { events.push_back("start " + p); }
    void OnVideoAdsDidFinish(const std::string& p, ShowResult r) override {
        events.push_back("finish " + p + " " + ResultName(r));
    }
};

TEST(VideoAds, LoadsItsPlacementsOnceInitialised) {
    AdTestWorld world;
    Listener l;
    EXPECT_FALSE(VideoAds::IsReady());
    VideoAds::Initialize("1234567", false);
    // The repeated call must not load again: the list below still has one ready event for each
    // placement.
    VideoAds::Initialize("1234567", false);
    world.Step();
    EXPECT_EQ(l.events, (Events{"ready video", "ready rewardedVideo"}));
    EXPECT_TRUE(VideoAds::IsReady());
    EXPECT_TRUE(VideoAds::IsReady("rewardedVideo"));
    EXPECT_FALSE(VideoAds::IsReady("elsewhere"));
}

struct ShowCase {
    const char* name;
    const char* placement;
    // Seconds from the show until the viewer closes the advert.
    double closeAt;
    const char* result;
};

// gtest finds this by argument-dependent lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class VideoAdsShowing : public ::testing::TestWithParam<ShowCase> {};

TEST_P(VideoAdsShowing, FinishesWithTheViewersResult) {
    const ShowCase& c = GetParam();
    AdTestWorld world;
    Listener l;
    VideoAds::Initialize("1234567", true);
    world.Step();
    // Drops the ready events of the first load, which would otherwise come before "start" in the
    // exact comparison below.
    l.events.clear();
    VideoAds::Show(c.placement);
    // Checked before any step: showing uses up the loaded advert at once.
    EXPECT_FALSE(VideoAds::IsReady(c.placement));
    EXPECT_TRUE(AdOverlay::state().test);
    world.StepSeconds(c.closeAt);
    ASSERT_TRUE(AdOverlay::Close());
    // Leaves room for both the finish event and the reload that follows it.
    world.Step(2);
    EXPECT_EQ(l.events, (Events{std::string("start ") + c.placement,
                                std::string("finish ") + c.placement + " " + c.result,
                                std::string("ready ") + c.placement}))
        << "the placement reloads once the advert has closed";
}

// Closing at 1 or 2 seconds counts as skipped and at 5 as finished, for both placements. The
// lambda makes each case name part of the test name, so the names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Results, VideoAdsShowing,
                         ::testing::Values(ShowCase{"RewardedSkipped", "rewardedVideo", 1.0, "skipped"},
                                           ShowCase{"RewardedWatched", "rewardedVideo", 5.0, "finished"},
                                           ShowCase{"InterstitialClosedAtTwoSeconds", "video", 2.0,
                                                    "skipped"},
                                           ShowCase{"InterstitialWatched", "video", 5.0, "finished"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoAds, AShowThatCannotHappenFinishesFailed) {
    struct Case {
        const char* name;
        bool forceShowFailure;
        const char* placement;
        bool initialise;
    };
    const Case cases[] = {
        {"not initialised", false, "video", false},
        {"unknown placement", false, "elsewhere", true},
        {"forced failure", true, "rewardedVideo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Instant(true) lets loads succeed, so in the third case it is the show that fails and not
        // the load.
        SdkSettings s = SdkSettings::Instant(true);
        s.adFailShows = c.forceShowFailure;
        AdTestWorld world(s);
        Listener l;
        if (c.initialise) VideoAds::Initialize("1234567", false);
        world.Step();
        l.events.clear();
        VideoAds::Show(c.placement);
        world.Step();
        EXPECT_FALSE(AdOverlay::covering());
        ASSERT_FALSE(l.events.empty());
        // Only the last event is compared, since others may come before the finish. A show that
        // never started still has to report a finish, so that a caller waiting for one is
        // released.
        EXPECT_EQ(l.events.back(), std::string("finish ") + c.placement + " failed");
    }
}

TEST(VideoAds, AFailedLoadIsReportedAndRetriedLater) {
    AdTestWorld world(SdkSettings::Instant(false));
    Listener l;
    VideoAds::Initialize("1234567", false);
    world.Step();
    // Two placements, one error each. The size is asserted because the next line indexes the list.
    ASSERT_EQ(l.events.size(), 2u);
    EXPECT_EQ(l.events[0], "error load of video failed: no fill");
    // One second short of the retry time, so the count must still be 2. After the retry both
    // placements fail again, which makes 4.
    world.StepSeconds(VideoAds::kRetryAfterFailure - 1);
    EXPECT_EQ(l.events.size(), 2u);
    world.StepSeconds(1);  // the retry starts
    world.Step();          // and fails again
    EXPECT_EQ(l.events.size(), 4u);
    EXPECT_FALSE(VideoAds::IsReady());
}

TEST(VideoAds, SupportComesFromTheSettings) {
    for (bool supported : {true, false}) {
        SdkSettings s = SdkSettings::Instant(true);
        s.videoAdsSupported = supported;
        AdTestWorld world(s);
        EXPECT_EQ(VideoAds::isSupported(), supported);
        VideoAds::Initialize("1234567", false);
        world.Step();
        // Without support, initialising is allowed but never makes a placement ready.
        EXPECT_EQ(VideoAds::IsReady(), supported);
    }
}

}  // namespace
