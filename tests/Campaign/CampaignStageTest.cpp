/*
 * Tests the helpers for pausing, restarting, switching language and leaving a stage, on an
 * interface root that holds little more than the pause panel. Buttons are clicked in code, and
 * results are read from the time scale, the panel's visibility, the stored language, the pools and
 * the pending scene.
 */
#include <gtest/gtest.h>

#include "Ads/Ad.h"
#include "Campaign/UiTree.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/UI/Button.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/UI/CampaignStage.h"

namespace {

// A stage's interface root holding only the pause panel, as either campaign stage lays it out.
class CampaignStageTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetTimeScale(1);
        Ad::Inst = nullptr;
        BattlePool::Clear();
        root = &GameObject::Create("Canvas");
        pause = &UiPausePanel(*root);
    }
    void TearDown() override {
        // The time scale outlives the test's world, so a test that ends paused would otherwise
        // hand a stopped clock to the next one.
        Time::SetTimeScale(1);
        BattlePool::Clear();
    }
    void Press(const std::string& path) {
        root->transform().Find(path)->gameObject().GetComponent<Button>()->Click();
    }

    TestWorld world;
    GameObject* root = nullptr;
    GameObject* pause = nullptr;
};

TEST_F(CampaignStageTest, RestartRunsOnceAfterManyPausesAndFindsTheGameResumed) {
    int restarts = 0;
    // Both start at values the callback should not see, so a callback that never runs cannot pass
    // the checks below.
    float scaleSeen = -1;
    bool panelSeen = true;
    auto restart = [&] {
        ++restarts;
        scaleSeen = Time::timeScale();
        panelSeen = pause->activeSelf();
    };
    // Pausing repeatedly must replace the restart handler: if each pause added one, the single
    // press would run restart three times.
    for (int i = 0; i < 3; ++i) {
        CampaignStage::Pause(root->transform(), restart);
        EXPECT_TRUE(pause->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0);
    }
    Press("Pause/btnRestart");
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(scaleSeen, 1);
    EXPECT_FALSE(panelSeen);
}

TEST_F(CampaignStageTest, LanguageButtonStartsOnTheOtherLanguageAndSwapsWithIt) {
    PlayerPrefs::SetInt("language", Language::English);
    CampaignStage::ShowLanguageButton(root->transform());
    EXPECT_FALSE(root->transform().Find("Pause/btnLanguage/English")->gameObject().activeSelf());
    EXPECT_TRUE(root->transform().Find("Pause/btnLanguage/Chinese")->gameObject().activeSelf());
    // Paused twice before one press, because a handler added per pause would swap the language
    // twice and end on English again.
    CampaignStage::Pause(root->transform(), nullptr);
    CampaignStage::Pause(root->transform(), nullptr);
    Press("Pause/btnLanguage");
    EXPECT_EQ(PlayerPrefs::GetInt("language"), Language::Chinese);
    EXPECT_TRUE(root->transform().Find("Pause/btnLanguage/English")->gameObject().activeSelf());
    EXPECT_FALSE(root->transform().Find("Pause/btnLanguage/Chinese")->gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(CampaignStageTest, LeavingResumesEmptiesThePoolsAndLoadsAtTheEndOfTheFrame) {
    GameObject& bullet = GameObject::Create("bullet");
    // Gives the pools something to lose, so that finding nothing after Leave proves they were
    // emptied.
    BattlePool::Init(&bullet, 1);
    Time::SetTimeScale(0);
    CampaignStage::Leave("Train");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(BattlePool::Find(&bullet), nullptr);
    EXPECT_TRUE(world.hasPendingScene());
    EXPECT_EQ(world.pendingScene(), "Train");
}

TEST_F(CampaignStageTest, MissingPausePanelStillPausesAndNamesWhatIsMissing) {
    GameObject& bare = GameObject::Create("Bare");
    CampaignStage::ShowLanguageButton(bare.transform());
    // Time must stop even though the panel is not found; each missing path is logged along with
    // the root it was sought under.
    CampaignStage::Pause(bare.transform(), [] {});
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Pause missing under /Bare"));
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Pause/btnLanguage/English missing under /Bare"));
    CampaignStage::ResetTimeScale(nullptr);
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
