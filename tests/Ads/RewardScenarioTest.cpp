// The whole program, headless, on a "main" made of the ads' behaviours and a stand-in button: the
// reward button appears, a bot presses it, the advert plays to its end and closes by itself, and
// --dump-prefs shows the coins. The game clock stands while the advert is up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Ads/Ad.h"
#include "Ads/RewardedVideoUI.h"
#include "App/App.h"
#include "FakeAds.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/SdkSettings.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Core/Time.h"
#include "UmengGameAnalytics/UMeng.h"

namespace fs = std::filesystem;

namespace {

// Presses the button as soon as it shows, as a player would.
class PressWhenShown : public Behaviour {
public:
    Ref<Button> button;
    bool pressed = false;
    static inline float pressedAt = -1;
    static inline float lastGameClock = -1;
    void Update() override {
        lastGameClock = Time::time();
        if (!pressed && button && button->gameObject().activeInHierarchy()) {
            pressed = true;
            pressedAt = Time::time();
            Click(*button);
        }
    }
};

TEST(RewardScenario, HeadlessMainPaysTheCoinsOfAWatchedVideo) {
    fs::path root = NewScratchDir("reward");
    fs::create_directories(root / "assets");
    std::ofstream(root / "assets" / "build.json") << R"({ "scenes": ["main"] })";
    const fs::path previous = Application::dataPath();
    SdkSettings always = SdkSettings::Instant(true);
    always.adLoadDelay = 1.0;
    always.adAutoClose.reset();  // headless: the advert closes itself once it has played
    SdkSettings::SetCurrent(always);
    AdNetwork::Get().Reset();
    UMeng::IsInit = false;
    SceneManager::Register("main", [] {
        GameObject& ads = GameObject::Create("Ads");
        ads.AddComponent<Ad>();
        ads.AddComponent<UMeng>();
        Button& button = MakeRewardButton("btnReward");
        GameObject& menu = GameObject::Create("Menu");
        RewardedVideoUI& reward = menu.AddComponent<RewardedVideoUI>();
        reward.BtnRewardAds = {Ref<Button>(&button)};
        reward.ChangeCoinText = "txtCoin";
        menu.AddComponent<PressWhenShown>().button = &button;
    });

    testing::internal::CaptureStdout();
    int code = RunApp({"--headless", "--seconds", "10", "--data-dir", (root / "data").string(), "--assets",
                       (root / "assets").string(), "--dump-prefs"});
    std::string out = testing::internal::GetCapturedStdout();
    SceneManager::Unregister("main");
    Application::SetDataPath(previous);

    EXPECT_EQ(code, 0);
    nlohmann::json prefs = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << out;
    EXPECT_EQ(prefs.value("coin", -1), 200);
    EXPECT_NEAR(PressWhenShown::pressedAt, 3.0, 0.05)
        << "the first check after the video loaded shows the button";
    EXPECT_NEAR(PressWhenShown::lastGameClock, 10.0 - AdOverlay::kLength, 0.05)
        << "the program's loop stops the game clock for the five seconds the advert covers the screen";
    EXPECT_TRUE(
        Log::Contains(Log::Level::Info, "HandleRewardBasedVideoRewarded event received for 10 coins"));
    EXPECT_TRUE(fs::exists(root / "data" / "analytics" / "events.jsonl"));
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
