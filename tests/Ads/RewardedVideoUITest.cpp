/*
 * Checks how the reward buttons follow the readiness of a video and what a press pays. Each test
 * sets up an AdTestWorld first, then the ads, the buttons and last the reward UI, and moves time
 * on by stepping the world. The paying cases go through the advert overlay and read the saved
 * coins, while the timing tests use a fake provider whose readiness they switch by hand and whose
 * request counter tells how often the UI has checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "Ads/RewardedVideoUI.h"
#include "FakeAds.h"
#include "Platform/Ads/AdTestWorld.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace {

// The level and the whole text must match, so a longer warning that merely contains the text is
// not counted.
int Warnings(const std::string& text) {
    const auto& lines = Log::Captured();
    return int(std::count(lines.begin(), lines.end(), Log::Line{Log::Level::Warning, text}));
}

// The object is inactive while the component is added and filled in, and is activated last, so the
// component first runs with its buttons and label name already set.
RewardedVideoUI& MakeRewardUI(std::vector<Ref<Button>> buttons, std::string changeCoinText = "txtCoin") {
    GameObject& obj = GameObject::Create("RewardUI");
    obj.SetActive(false);
    RewardedVideoUI& ui = obj.AddComponent<RewardedVideoUI>();
    ui.BtnRewardAds = std::move(buttons);
    ui.ChangeCoinText = std::move(changeCoinText);
    obj.SetActive(true);
    return ui;
}

struct PayCase {
    const char* name;
    // Decides whether a video is available, and so also whether the button shows and whether a
    // press opens the overlay.
    bool filled;
    double closeAt;  // seconds of viewing
    // The balance expected at the end, counted from the 1000 the test stores first.
    int coins;
};

// The case's name, where the test list would otherwise print the case's bytes.
void PrintTo(const PayCase& c, std::ostream* os) { *os << c.name; }

class RewardedVideoPays : public ::testing::TestWithParam<PayCase> {};

TEST_P(RewardedVideoPays, TheRewardWhateverTheVideosEnd) {
    const PayCase& c = GetParam();
    AdTestWorld world(SdkSettings::Instant(c.filled));
    MakeAd<Ad>();
    Button& button = MakeRewardButton("btnReward");
    MakeRewardUI({Ref<Button>(&button)});
    PlayerPrefs::SetInt("coin", 1000);
    world.StepSeconds(3.0);
    EXPECT_EQ(button.gameObject().activeSelf(), c.filled);
    // The press is made even when the button is hidden; in that case it must not open the overlay.
    Click(button);
    EXPECT_EQ(AdOverlay::covering(), c.filled);
    world.StepSeconds(c.closeAt);
    // The result is not checked, since in the NothingReady case there is no advert to close.
    AdOverlay::Close();
    world.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), c.coins);
}

// Closing after one second pays the same 200 as watching all five: both end at 1200. Only the case
// without a video stays at 1000.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideoPays,
                         ::testing::Values(PayCase{"Watched", true, 5.0, 1200},
                                           PayCase{"Skipped", true, 1.0, 1200},
                                           PayCase{"NothingReady", false, 1.0, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RewardedVideoUI, ButtonsAppearWithinThreeSecondsOfAVideoBecomingReady) {
    AdTestWorld world;
    // Set before MakeAd, so that there is a provider for fake(0) to return.
    FakeProvidersAd::providers = 1;
    FakeProvider& provider = MakeAd().fake(0);
    Button& a = MakeRewardButton("btnRewardA");
    Button& b = MakeRewardButton("btnRewardB");
    // The null entry stands between two real buttons to show that the UI skips it and still sets
    // up the one after it.
    MakeRewardUI({Ref<Button>(&a), nullptr, Ref<Button>(&b)});
    world.Step();
    for (Button* btn : {&a, &b}) {
        EXPECT_FALSE(btn->gameObject().activeSelf());
        EXPECT_FALSE(btn->interactable);
        EXPECT_EQ(btn->onClick.listeners.size(), 1u);
    }
    EXPECT_TRUE(Log::Contains(Log::Level::Info, "UpdateButton btnRewardA"));

    // With frames of 0.1 s the UI starts at 0.1 s and its first check falls at 3.1 s. This step
    // reaches 2.9 s, just before it, and the next one reaches 3.1 s.
    world.StepSeconds(2.8);
    EXPECT_EQ(provider.requests, 0);
    world.StepSeconds(0.2);
    EXPECT_EQ(provider.requests, 1) << "every 3 s while nothing is ready";
    world.StepSeconds(3.0);
    EXPECT_EQ(provider.requests, 2);
    world.StepSeconds(0.5);
    // Switched at 6.6 s, between the checks at 6.1 s and 9.1 s. The check at 9.1 s finds the
    // video, shows the buttons and makes no request, so the count stays at 2.
    provider.rewardReady = true;
    world.StepSeconds(2.5);
    EXPECT_EQ(provider.requests, 2);
    for (Button* btn : {&a, &b}) {
        EXPECT_TRUE(btn->gameObject().activeSelf());
        EXPECT_TRUE(btn->interactable);
    }
    provider.rewardReady = false;
    world.StepSeconds(3.0);
    EXPECT_EQ(provider.requests, 3);
    EXPECT_TRUE(a.gameObject().activeSelf()) << "a check finding nothing ready leaves the buttons shown";

    Click(a);
    EXPECT_EQ(provider.rewardsShown, 0) << "a press while nothing is ready does nothing";
}

TEST(RewardedVideoUI, LabelsTheButtonsAndWarnsOncePerButtonWithoutTheRewardChild) {
    struct Case {
        const char* changeCoinText;
        int warnings;
        const char* label;
    };
    const Case cases[] = {{"txtCoin", 1, "+200"}, {"", 0, "label"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changeCoinText);
        AdTestWorld world;
        MakeAd();
        Button& labelled = MakeRewardButton("labelled");
        Button& bare = MakeRewardButton("bare", nullptr);
        Button& textless = MakeRewardButton("textless", "txtCoin", false);
        MakeRewardUI({Ref<Button>(&labelled), Ref<Button>(&bare), Ref<Button>(&textless)}, c.changeCoinText);
        // Two frames, so a warning repeated on every frame would push the count above the expected
        // number.
        world.Step(2);
        EXPECT_EQ(Warnings("激励按钮没有txtCoin"), c.warnings);
        EXPECT_EQ(labelled.transform().Find("txtCoin")->gameObject().GetComponent<Text>()->text, c.label);
    }
}

TEST(RewardedVideoUI, ItsChecksEndWithIt) {
    AdTestWorld world;
    FakeProvidersAd::providers = 1;
    FakeProvider& provider = MakeAd().fake(0);
    // The checks run even without a button to show, so the request counter alone is enough here.
    RewardedVideoUI& ui = MakeRewardUI({});
    world.StepSeconds(3.1);  // it starts in the first frame, at 0.1 s
    EXPECT_EQ(provider.requests, 1);
    Destroy(ui.gameObject());
    // Long enough for three more checks, had they outlived the object.
    world.StepSeconds(9.0);
    EXPECT_EQ(provider.requests, 1);
}

}  // namespace
