/*
 * Exercises the Train stage's interface by clicking buttons in a tree built in code and reading
 * panels, labels, stored preferences, the time scale and the pending scene. Preferences that the
 * start must see are written before the first step, because that step reads them and clears the
 * stage earnings. Later tests add a progress bar, which turns the train's z position into a width
 * and triggers the win. Scene changes are only requested, so tests check the pending name instead
 * of a loaded scene.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Ads/FakeAds.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Language.h"
#include "Scripts/TrainGame/TrainProgressUI.h"
#include "TrainStageUI.h"
#include "TrainWorld.h"

namespace {

class TrainGameUITest : public TrainTest {
protected:
    void TearDown() override {
        // Restored before the base class cleans up, so a test that changes this static does not
        // affect the next one.
        FakeProvidersAd::providers = providers_;
        TrainTest::TearDown();
    }

private:
    // Captured when the fixture is constructed, before a test body can change the static.
    int providers_ = FakeProvidersAd::providers;
};

struct TipsCase {
    int stored;  // -1: none stored
    bool shown;
};
void PrintTo(const TipsCase& c, std::ostream* os) { *os << "game_tips " << c.stored; }

class TrainTips : public TrainGameUITest, public testing::WithParamInterface<TipsCase> {};

TEST_P(TrainTips, TipPanelShowsDuringTheFirstThreeStages) {
    // A negative case leaves the key unwritten, to check that a missing count behaves like 0.
    if (GetParam().stored >= 0) PlayerPrefs::SetInt("game_tips", GetParam().stored);
    TrainStageUI stage;
    world.Step();
    EXPECT_EQ(stage.Shown("Main/game_tips"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Train, TrainTips,
                         testing::Values(TipsCase{-1, true}, TipsCase{0, true}, TipsCase{1, true},
                                         TipsCase{2, true}, TipsCase{3, false}, TipsCase{7, false}),
                         [](const auto& info) {
                             return info.param.stored < 0 ? std::string("None")
                                                          : "Stored" + std::to_string(info.param.stored);
                         });

TEST_F(TrainGameUITest, GoHidesTheTipAndShowsTheSecondOne) {
    TrainStageUI stage;
    world.Step();
    stage.Click("Main/game_tips/btnGO");
    EXPECT_FALSE(stage.Shown("Main/game_tips"));
    EXPECT_TRUE(stage.Shown("Main/tip_B"));
    // Further frames must not hide the second tip again.
    world.Step(5);
    EXPECT_TRUE(stage.Shown("Main/tip_B"));
}

TEST_F(TrainGameUITest, StartZeroesTheStageEarningsAndPublishesTheController) {
    // These are statics that outlive a stage, so stale values from an earlier one are set up here,
    // before the first step clears them.
    GameUI::Win = true;
    GameUI::KillCoin = 40;
    GameUI::RescuePeople = 3;
    TrainStageUI stage;
    world.Step();
    EXPECT_FALSE(GameUI::Win);
    EXPECT_EQ(GameUI::KillCoin, 0);
    EXPECT_EQ(GameUI::RescuePeople, 0);
    EXPECT_EQ(TrainGameUI::Inst.get(), stage.ui);
}

TEST_F(TrainGameUITest, ContinueAfterAWinRaisesTheTipCountAndLoadsDefence) {
    PlayerPrefs::SetInt("game_tips", 2);
    TrainStageUI stage;
    world.Step();
    // The win leaves the clock stopped, which is imitated here; the button has to set it going
    // again.
    Time::SetTimeScale(0);
    stage.Click("GameWin/btnAgain");
    // Only continuing after a win raises the count, from 2 to 3 here, which also ends the tips;
    // the restart tests check that it stays put.
    EXPECT_EQ(PlayerPrefs::GetInt("game_tips"), 3);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(world.hasPendingScene());
    EXPECT_EQ(world.pendingScene(), "Defence");
}

TEST_F(TrainGameUITest, RestartFromTheLossPanelLoadsMainAndKeepsTheTipCount) {
    PlayerPrefs::SetInt("game_tips", 1);
    TrainStageUI stage;
    world.Step();
    // Shows the panel the way a real loss does, through the stage root's transform, before its
    // button is pressed.
    GameUI::GameOver(&stage.root->transform());
    EXPECT_TRUE(stage.Shown("Gameover"));
    stage.Click("Gameover/btnAgain");
    EXPECT_EQ(PlayerPrefs::GetInt("game_tips"), 1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(world.pendingScene(), "main");
}

TEST_F(TrainGameUITest, CountersFollowTheStoreEveryFrameAlsoWhilePaused) {
    PlayerPrefs::SetInt("coin", 120);
    TrainStageUI stage;
    world.Step();
    EXPECT_EQ(stage.Label("Main/money/Text"), "120");
    EXPECT_EQ(stage.Label("Main/people/Text"), "0");
    Time::SetTimeScale(0);
    GameUI::AddPeople(7);
    // Takes off more than is stored: 120 - 130 = -10, and the label shows the negative number
    // unclamped.
    GameUI::AddCoin(-130);
    // The labels change only when a frame runs, so the step is needed even though the time scale
    // is 0.
    world.Step();
    EXPECT_EQ(stage.Label("Main/money/Text"), "-10");
    EXPECT_EQ(stage.Label("Main/people/Text"), "7");
}

TEST_F(TrainGameUITest, RunSwitchFlipsTheIndicatorAndSoTheTrain) {
    TrainStageUI stage;
    TrainAI& train = Train({}, 5);
    world.Step();
    EXPECT_FLOAT_EQ(train.Speed, 5.05f);
    // RunOn is the object the stage hands over as Run, so switching the picture also switches the
    // engine: the speed falls from 5.05 to the clamp at 5, and climbs to 5.05 again after the
    // second click.
    stage.Click("Main/btnPull");
    EXPECT_FALSE(stage.Shown("Main/btnPull/RunOn"));
    EXPECT_TRUE(stage.Shown("Main/btnPull/RunOff"));
    world.Step();
    EXPECT_FLOAT_EQ(train.Speed, 5);
    stage.Click("Main/btnPull");
    world.Step();
    EXPECT_FLOAT_EQ(train.Speed, 5.05f);
}

struct LanguageCase {
    const char* label;
    int stored;  // 0: none stored
    int after;
    bool offersEnglish;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.label; }

class TrainLanguage : public TrainGameUITest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(TrainLanguage, LanguageButtonOffersTheOtherLanguage) {
    // Zero stands for an unwritten key, so the first case also checks that the start stores a
    // default.
    if (GetParam().stored) PlayerPrefs::SetInt("language", GetParam().stored);
    TrainStageUI stage;
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("language"), GetParam().after);
    EXPECT_EQ(stage.Shown("Pause/btnLanguage/English"), GetParam().offersEnglish);
    // Together with the line above this proves that exactly one of the two captions is active, and
    // that it names the language not in use.
    EXPECT_EQ(stage.Shown("Pause/btnLanguage/Chinese"), !GetParam().offersEnglish);
}

INSTANTIATE_TEST_SUITE_P(Train, TrainLanguage,
                         testing::Values(LanguageCase{"FirstStartStoresChinese", 0, 6, true},
                                         LanguageCase{"Chinese", 6, 6, true},
                                         LanguageCase{"English", 10, 10, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TrainGameUITest, PauseStopsTheClockAndContinueResumes) {
    TrainStageUI stage;
    TrainAI& train = Train({0, 0, 0}, 5);
    // Two frames let a requested kinematic move land, so the train is already under way when the
    // pause comes.
    world.Step(2);
    stage.Click("Main/btnPause");
    EXPECT_TRUE(stage.Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 0);
    const Vector3 at = train.transform().position();
    world.Step(5);
    EXPECT_EQ(train.transform().position(), at);
    stage.Click("Pause/btnContinue");
    EXPECT_FALSE(stage.Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 1);
    // Continuing must only resume the clock, without requesting a scene as the restart buttons do.
    EXPECT_FALSE(world.hasPendingScene());
}

TEST_F(TrainGameUITest, RestartFromThePausePanelLoadsMainAndKeepsTheTipCount) {
    PlayerPrefs::SetInt("game_tips", 2);
    TrainStageUI stage;
    world.Step();
    stage.Click("Main/btnPause");
    stage.Click("Pause/btnRestart");
    // The panel closes and the clock restarts even though a new scene is about to load.
    EXPECT_FALSE(stage.Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(world.pendingScene(), "main");
    EXPECT_EQ(PlayerPrefs::GetInt("game_tips"), 2);
}

// However often the game was paused, each press acts once.
TEST_F(TrainGameUITest, PausingTwiceThenOneLanguagePressSwitchesOnce) {
    TrainStageUI stage;
    world.Step();
    stage.Click("Main/btnPause");
    stage.Click("Pause/btnContinue");
    stage.Click("Main/btnPause");
    // Nothing was stored, so the language is Chinese and one switch gives English. Had the second
    // opening of the panel attached its handler again, the press would switch twice and end on
    // Chinese.
    stage.Click("Pause/btnLanguage");
    EXPECT_EQ(PlayerPrefs::GetInt("language"), Language::English);
    EXPECT_FALSE(stage.Shown("Pause/btnLanguage/English"));
    EXPECT_TRUE(stage.Shown("Pause/btnLanguage/Chinese"));
    EXPECT_TRUE(stage.Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 0);
    stage.Click("Pause/btnLanguage");
    EXPECT_EQ(PlayerPrefs::GetInt("language"), Language::Chinese);
    EXPECT_TRUE(stage.Shown("Pause/btnLanguage/English"));
}

TEST_F(TrainGameUITest, PausingContinuingAndRestartingAskForAnInterstitial) {
    // Set before the ad object is made, so that there is one provider for fake(0) to return.
    FakeProvidersAd::providers = 1;
    FakeProvidersAd& ad = MakeAd<FakeProvidersAd>("Ads", -1, -1);
    FakeProvider& provider = ad.fake(0);
    provider.interstitialReady = true;
    TrainStageUI stage;
    world.Step();
    stage.Click("Main/btnPause");
    // Opening the pause asks for an ad and resuming does not; leaving through either end panel
    // asks again, so the count runs 1, 1, 2, 3.
    EXPECT_EQ(provider.interstitialsShown, 1);
    stage.Click("Pause/btnContinue");
    EXPECT_EQ(provider.interstitialsShown, 1);
    // Click goes straight to the component, so the button works although its panel is hidden.
    stage.Click("Gameover/btnAgain");
    EXPECT_EQ(provider.interstitialsShown, 2);
    stage.Click("GameWin/btnAgain");
    EXPECT_EQ(provider.interstitialsShown, 3);
}

TEST_F(TrainGameUITest, LeavingEmptiesThePools) {
    GameObject& templ = GameObject::Create("Bullet");
    BattlePool::Init(&templ, 2);
    TrainStageUI stage;
    world.Step();
    stage.Click("Gameover/btnAgain");
    EXPECT_EQ(BattlePool::Find(&templ), nullptr);
    // The first exit has already emptied the pool, so it is filled again to make the second exit's
    // check meaningful.
    BattlePool::Init(&templ, 2);
    stage.Click("GameWin/btnAgain");
    EXPECT_EQ(BattlePool::Find(&templ), nullptr);
}

class TrainProgressTest : public TrainGameUITest {
protected:
    TrainProgressUI& Bar(float width) {
        GameObject& g = GameObject::Create("Bar", &stage.root->transform());
        auto& rect = g.AddComponent<RectTransform>();
        // The starting width matters beyond looks: begin comes out as the width less 12, so 12
        // gives 0 and 62 gives 50. Only the width follows the train; the height of 20 stays.
        rect.sizeDelta = {width, 20};
        auto& bar = g.AddComponent<TrainProgressUI>();
        bar.Progress = &g.AddComponent<Image>();
        return bar;
    }
    // Constructed with the fixture, after the inherited world it creates its objects in and before
    // SetUp resets the statics.
    TrainStageUI stage;
};

TEST_F(TrainProgressTest, BarGrowsWithTheTrainUntilItPassesTheEnd) {
    TrainAI& train = StandInTrain({0, 0, 100});
    TrainProgressUI& bar = Bar(12);
    world.Step();
    EXPECT_EQ(bar.begin(), 0);
    RectTransform& rect = *bar.GetComponent<RectTransform>();
    // The width is begin plus the train's z, here 0 + 100.
    EXPECT_EQ(rect.sizeDelta, Vector2(100, 20));
    train.transform().SetPosition({0, 0, 314});
    world.Step();
    EXPECT_EQ(rect.sizeDelta, Vector2(314, 20));
    // At exactly 314 the bar is full but the stage is not won; the width has to exceed 314.
    EXPECT_FALSE(stage.Shown("GameWin"));
    EXPECT_FALSE(GameUI::Win);
}

TEST_F(TrainProgressTest, FullBarShowsTheWinOnceAndPaysOnce) {
    TrainAI& train = StandInTrain({0, 0, 0});
    Bar(12);
    world.Step();
    // Set after the first step, because that step zeroes the stage earnings.
    GameUI::KillCoin = 3;
    GameUI::RescuePeople = 2;
    train.transform().SetPosition({0, 0, 314.01f});
    world.Step();
    EXPECT_TRUE(stage.Shown("GameWin"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(stage.Label("GameWin/Coin"), "3");
    EXPECT_EQ(stage.Label("GameWin/PeopleCoin"), "2");
    // The train still stands past the end, so ten more frames would pay again if the win were not
    // handled just once; the totals must stay at 3 and 2.
    world.Step(10);
    EXPECT_EQ(GameUI::GetCoin(), 3);
    EXPECT_EQ(GameUI::GetPeople(), 2);
}

TEST_F(TrainProgressTest, WiderBarWinsEarlier) {
    TrainAI& train = StandInTrain({0, 0, 0});
    TrainProgressUI& bar = Bar(62);
    world.Step();
    EXPECT_EQ(bar.begin(), 50);
    // 50 + 264.5 = 314.5 exceeds 314, so the win comes about 50 units earlier than with a bar 12
    // wide.
    train.transform().SetPosition({0, 0, 264.5f});
    world.Step();
    EXPECT_TRUE(GameUI::Win);
}

}  // namespace
