// The game's ad templates as the main menu uses them, loaded from their files into a stand-in "main".
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "AdMenuAssets.h"
#include "Ads/Ad.h"
#include "Ads/RewardedVideoUI.h"
#include "Platform/Ads/AdTestWorld.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "UmengGameAnalytics/UMeng.h"

namespace {

// The text before the first slash must equal a root's name and the rest goes to Transform::Find,
// so "Canvas/RewardButton/btnReward" looks for "RewardButton/btnReward" under the root "Canvas".
// Without a slash the whole path is the root's name. A root that matches but lacks the child does
// not end the search, so a second root of the same name is still tried; null means none had it.
GameObject* Find(const char* path) {
    for (GameObject* root : World::Current().RootObjects()) {
        std::string_view p = path;
        size_t slash = p.find('/');
        if (root->name != p.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(std::string(p.substr(slash + 1)))) return &t->gameObject();
    }
    return nullptr;
}

class MenuTemplates : public ::testing::Test {
protected:
    // Both paths are process-wide, so the old ones are saved before the fixture's own replace
    // them. UMeng::IsInit is static too: it is cleared here so that a test which ran earlier in
    // the process does not decide how this one starts.
    MenuTemplates() : menu("menu-templates"), world(Delayed(1.0)) {
        previousAssets = Application::assetsPath();
        previousData = Application::dataPath();
        Application::SetAssetsPath(menu.assets);
        Application::SetDataPath(menu.data);
        UMeng::IsInit = false;
    }
    // This body runs before the members are destroyed, so the old paths are back in place while
    // the world and the menu's folders still exist.
    ~MenuTemplates() override {
        Application::SetAssetsPath(previousAssets);
        Application::SetDataPath(previousData);
    }
    // Declared before the world, so it is built first and outlives the world on the way out.
    AdMenuAssets menu;
    AdTestWorld world;
    std::filesystem::path previousAssets, previousData;
};

TEST_F(MenuTemplates, TheRewardButtonShowsOnceAVideoIsReadyAndPaysTwoHundred) {
    ASSERT_TRUE(SceneManager::LoadNow(world, "main"));
    GameObject* button = Find("Canvas/RewardButton/btnReward");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetComponent<Button>(), nullptr);
    world.Step();
    EXPECT_FALSE(button->activeSelf()) << "hidden while the first video loads";
    EXPECT_EQ(button->transform().Find("txtCoin")->gameObject().GetComponent<Text>()->text, "+200");
    EXPECT_EQ(std::count(Log::Captured().begin(), Log::Captured().end(),
                         Log::Line{Log::Level::Warning, "激励按钮没有txtCoin"}),
              0);

    world.StepSeconds(3.0);
    ASSERT_TRUE(button->activeSelf()) << "the first check after the load shows it";
    EXPECT_TRUE(button->GetComponent<Button>()->IsInteractable());
    // A balance other than zero shows that the reward is added: 1000 + 200 gives 1200, where
    // overwriting would leave 200.
    PlayerPrefs::SetInt("coin", 1000);
    button->GetComponent<Button>()->Click();
    ASSERT_TRUE(AdOverlay::covering());
    EXPECT_EQ(AdOverlay::state().kind, AdOverlay::Kind::Rewarded);
    world.StepSeconds(5.0);
    EXPECT_TRUE(AdOverlay::Close());
    // The balance is read one frame after the close, which leaves the reward a frame to arrive.
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 1200);
}

TEST_F(MenuTemplates, TheServicesSurviveAndStartOnceAcrossTwoLoadsOfMain) {
    ASSERT_TRUE(SceneManager::LoadNow(world, "main"));
    world.Step();
    ASSERT_TRUE(Ad::Inst);
    // Kept as a plain pointer, because Ad::Inst itself is what the second load might change.
    Ad* facade = Ad::Inst.get();
    EXPECT_EQ(facade->gameObject().name, "AdServices");
    ASSERT_TRUE(SceneManager::LoadNow(world, "main"));
    world.Step();
    EXPECT_EQ(Ad::Inst.get(), facade) << "the first facade keeps serving";
    int services = 0;
    for (GameObject* root : world.RootObjects()) services += root->name == "AdServices";
    EXPECT_EQ(services, 2) << "the kept one and the new scene's inert copy";
    const auto& lines = Log::Captured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Log::Line{Log::Level::Info, "UMeng"}), 1);

    // Each line of the file is counted as one event, so a second start of the analytics would show
    // as a second line.
    std::ifstream in(menu.data / "analytics" / "events.jsonl");
    int events = 0;
    for (std::string line; std::getline(in, line);) ++events;
    EXPECT_EQ(events, 1);
}

}  // namespace
