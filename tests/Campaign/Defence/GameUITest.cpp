/*
 * Drives the stage controller GameUI through set-up, counters, pause, win, loss, leaving the scene
 * and scenes with parts missing. Tests put saved values into PlayerPrefs before StartStage reads
 * them, then press buttons or call the static GameUI methods, and compare labels, panels, time
 * scale, stored numbers and scene-load counts. Wins and scene loads take effect on the next frame,
 * so a world.Step() has to stand between the cause and the check. The parameterised classes add
 * their cases, and DefencePause an advert provider, to the shared fixture DefenceStageTest.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Ads/FakeAds.h"
#include "DefenceStage.h"

namespace {

// Level L needs 10 * (L + 1) kills, capped at 100: level 2 gives 30, level 8 gives 90, level 9
// reaches 100 and level 40 stays there. Without a stored level the stage counts as level 1 and
// asks for 20.
struct MissionCase {
    int level;  // 0: none stored
    int kills;
};
void PrintTo(const MissionCase& c, std::ostream* os) { *os << "level " << c.level << " → " << c.kills; }

class DefenceMission : public DefenceStageTest, public testing::WithParamInterface<MissionCase> {};

TEST_P(DefenceMission, KillsNeededGrowWithTheLevelUpToAHundred) {
    if (GetParam().level > 0) PlayerPrefs::SetInt("level", GetParam().level);
    DefenceHud& stage = StartStage();
    EXPECT_EQ(GameUI::GetKill(), GetParam().kills);
    EXPECT_EQ(stage.Label("Main/Mission/Amounttxt"), std::to_string(GetParam().kills));
    EXPECT_FALSE(stage.Shown("GameWin"));
}

INSTANTIATE_TEST_SUITE_P(Defence, DefenceMission,
                         testing::Values(MissionCase{0, 20}, MissionCase{1, 20}, MissionCase{2, 30},
                                         MissionCase{8, 90}, MissionCase{9, 100}, MissionCase{10, 100},
                                         MissionCase{40, 100}),
                         [](const auto& info) {
                             return info.param.level == 0 ? std::string("NoneStored")
                                                          : "Level" + std::to_string(info.param.level);
                         });

TEST_F(DefenceStageTest, SetUpZeroesTheEarningsUnlocksTheFirstSoldierAndPublishesItself) {
    // The statics outlive a stage, so they are dirtied here to prove that set-up clears them.
    GameUI::Win = true;
    GameUI::KillCoin = 40;
    GameUI::RescuePeople = 3;
    PlayerPrefs::SetInt("kill", 0);  // a stage left at its win leaves no kill to do
    DefenceHud& stage = StartStage();
    EXPECT_FALSE(GameUI::Win);
    EXPECT_EQ(GameUI::KillCoin, 0);
    EXPECT_EQ(GameUI::RescuePeople, 0);
    EXPECT_EQ(GameUI::Inst, stage.ui);
    EXPECT_TRUE(GameUI::GetSoldier(0));
    EXPECT_TRUE(GameUI::SoldierUI);
    EXPECT_FALSE(stage.Shown("GameWin"));
    EXPECT_EQ(Time::timeScale(), 1);
}

struct LanguageCase {
    const char* name;
    int stored;  // 0: none stored
    bool englishShown;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class DefenceLanguageButton : public DefenceStageTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(DefenceLanguageButton, ShowsTheLanguageItSwitchesTo) {
    if (GetParam().stored) PlayerPrefs::SetInt("language", GetParam().stored);
    DefenceHud& stage = StartStage();
    EXPECT_EQ(stage.Shown("Pause/btnLanguage/English"), GetParam().englishShown);
    EXPECT_EQ(stage.Shown("Pause/btnLanguage/Chinese"), !GetParam().englishShown);
}

INSTANTIATE_TEST_SUITE_P(Defence, DefenceLanguageButton,
                         testing::Values(LanguageCase{"Chinese", Language::Chinese, true},
                                         LanguageCase{"English", Language::English, false},
                                         LanguageCase{"NoneStoredCountsAsChinese", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefenceStageTest, CountersFollowTheStoreEveryFrameAlsoWhilePaused) {
    PlayerPrefs::SetInt("coin", 120);
    PlayerPrefs::SetInt("people", 4);
    DefenceHud& stage = StartStage();
    EXPECT_EQ(stage.Label("Main/money/Text"), "120");
    EXPECT_EQ(stage.Label("Main/people/Text"), "4");
    stage.Press("Main/btnPause");
    // 120 - 130 leaves -10: the balance is not clamped at zero and the label shows the minus sign.
    GameUI::AddCoin(-130);
    GameUI::AddPeople(3);
    GameUI::DecKill(5);
    // Time stands still during the pause, yet the frame still copies the stored numbers into the
    // labels.
    world.Step();
    EXPECT_EQ(stage.Label("Main/money/Text"), "-10");
    EXPECT_EQ(stage.Label("Main/people/Text"), "7");
    EXPECT_EQ(stage.Label("Main/Mission/Amounttxt"), "15");
}

TEST_F(DefenceStageTest, LastKillWinsOnTheNextFramePayingTheKillCoinsOnceMore) {
    PlayerPrefs::SetInt("coin", 30);
    PlayerPrefs::SetInt("people", 8);
    DefenceHud& stage = StartStage();
    int sum = 0;
    // Nineteen of the twenty kills pay 1, 2 and 3 coins in turn: six rounds of 6 and a last 1 make
    // 37. With the 5 of the final kill, sum is 42.
    for (int i = 0; i < 19; ++i) {
        Kill(1 + i % 3);
        sum += 1 + i % 3;
        world.Step();
    }
    EXPECT_FALSE(stage.Shown("GameWin"));
    EXPECT_EQ(Time::timeScale(), 1);

    Kill(5);
    sum += 5;
    // The kill only lowers the count; the win is noticed by the controller's next frame, which
    // also stops time.
    EXPECT_FALSE(stage.Shown("GameWin"));
    world.Step();
    EXPECT_TRUE(stage.Shown("GameWin"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(stage.Label("GameWin/Coin"), std::to_string(sum));
    EXPECT_EQ(stage.Label("GameWin/PeopleCoin"), "0");
    // Each kill paid its coins when it fell, and the win adds the same sum again: 30 + 2 * 42 =
    // 114.
    EXPECT_EQ(GameUI::GetCoin(), 30 + 2 * sum);
    EXPECT_EQ(GameUI::GetPeople(), 8);

    // Later frames, and a kill count that sinks further, pay nothing more and show nothing again.
    stage.At("GameWin").SetActive(false);
    // This kill's own coin is still paid, 114 + 1 = 115; a repeated win would pay the kill coins
    // again and reopen the panel hidden above.
    Kill(1);
    world.Step(10);
    EXPECT_EQ(GameUI::GetCoin(), 30 + 2 * sum + 1);
    EXPECT_FALSE(stage.Shown("GameWin"));
}

TEST_F(DefenceStageTest, ContinueAfterAWinRaisesTheLevelEmptiesThePoolsAndLoadsTrain) {
    PlayerPrefs::SetInt("level", 4);
    DefenceHud& stage = StartStage();
    GameObject& bullet = GameObject::Create("bullet");
    BattlePool::Init(&bullet, 2);
    // Level 4 asks for 50 kills; setting the count to 0 gives the same win on the next frame.
    GameUI::SetKill(0);
    world.Step();
    ASSERT_TRUE(stage.Shown("GameWin"));
    stage.Press("GameWin/btnAgain");
    EXPECT_EQ(GameUI::GetLevel(), 5);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(BattlePool::Find(&bullet), nullptr);
    EXPECT_EQ(trainLoads, 0);  // at the end of the frame
    world.Step();
    EXPECT_EQ(trainLoads, 1);
    EXPECT_EQ(menuLoads, 0);
}

TEST_F(DefenceStageTest, LossPanelShowsOnGameOverAndLeadsBackToTheMenu) {
    PlayerPrefs::SetInt("level", 3);
    DefenceHud& stage = StartStage();
    GameUI::GameOver(&stage.root->transform());
    // A second call in the same frame must neither fail nor undo the panel or the stopped time.
    GameUI::GameOver(&stage.root->transform());
    EXPECT_TRUE(stage.Shown("Gameover"));
    EXPECT_EQ(Time::timeScale(), 0);
    world.Step();
    EXPECT_TRUE(stage.Shown("Gameover"));
    stage.Press("Gameover/btnAgain");
    EXPECT_EQ(Time::timeScale(), 1);
    world.Step();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(GameUI::GetLevel(), 3);
}

// Adds an advert provider to the stage so that interstitials can be counted. The parameter is the
// number of pauses made before the checks, so anything that piles up with each pause shows as a
// wrong count or a repeated action.
class DefencePause : public DefenceStageTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DefenceStageTest::SetUp();
        ad = &MakeAd<FakeProvidersAd>("Ads", -1, -1);  // no throttle: every request reaches the provider
        ad->fake(0).interstitialReady = true;
    }
    void TearDown() override {
        FakeProvidersAd::providers = providers_;
        DefenceStageTest::TearDown();
    }
    // Pauses n times, continuing between the pauses: the panel ends shown.
    void Pause(DefenceHud& stage, int n) {
        // n = 3 presses pause, continue, pause, continue, pause. Continuing shows no advert, so
        // the callers expect adverts() to be exactly n.
        for (int i = 0; i < n; ++i) {
            if (i > 0) stage.Press("Pause/btnContinue");
            stage.Press("Main/btnPause");
            world.Step();
        }
    }
    int adverts() { return ad->fake(0).interstitialsShown; }

    FakeProvidersAd* ad = nullptr;

private:
    // Read when the fixture object is constructed, before SetUp() runs, so TearDown() can put the
    // static value back as it was.
    int providers_ = FakeProvidersAd::providers;
};

TEST_P(DefencePause, LanguageButtonSwitchesOnceHoweverOftenTheGameWasPaused) {
    PlayerPrefs::SetInt("language", Language::Chinese);
    DefenceHud& stage = StartStage();
    Pause(stage, GetParam());
    EXPECT_EQ(adverts(), GetParam());
    // If each pause added one more click handler, two pauses would make this press switch twice
    // and leave Chinese stored. Three pauses would end on English again and hide the mistake, so
    // the case with two is the one that reveals it.
    stage.Press("Pause/btnLanguage");
    EXPECT_EQ(PlayerPrefs::GetInt("language"), Language::English);
    EXPECT_FALSE(stage.Shown("Pause/btnLanguage/English"));
    EXPECT_TRUE(stage.Shown("Pause/btnLanguage/Chinese"));
    EXPECT_TRUE(stage.Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 0);
    stage.Press("Pause/btnLanguage");
    EXPECT_EQ(PlayerPrefs::GetInt("language"), Language::Chinese);
    EXPECT_TRUE(stage.Shown("Pause/btnLanguage/English"));
    EXPECT_FALSE(stage.Shown("Pause/btnLanguage/Chinese"));
}

TEST_P(DefencePause, ContinueResumesAndRestartLoadsTheMenuOnce) {
    PlayerPrefs::SetInt("level", 6);
    DefenceHud& stage = StartStage();
    Pause(stage, GetParam());
    EXPECT_EQ(Time::timeScale(), 0);
    stage.Press("Pause/btnContinue");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(stage.Shown("Pause"));
    EXPECT_EQ(adverts(), GetParam());

    stage.Press("Main/btnPause");
    stage.Press("Pause/btnRestart");
    EXPECT_EQ(adverts(), GetParam() + 2);  // this pause and the restart, one each
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(stage.Shown("Pause"));
    world.Step();
    // One load however many pauses came before, and the level stays as stored, because a restart
    // is not a win.
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(trainLoads, 0);
    EXPECT_EQ(GameUI::GetLevel(), 6);
}

INSTANTIATE_TEST_SUITE_P(Defence, DefencePause, testing::Values(1, 2, 3),
                         [](const auto& info) { return "Paused" + std::to_string(info.param) + "Times"; });

TEST_F(DefenceStageTest, StageWithoutAnAdFacadeLogsNoErrorLine) {
    DefenceHud& stage = StartStage();
    stage.Press("Main/btnPause");
    stage.Press("Pause/btnContinue");
    stage.Press("Main/btnPause");
    stage.Press("Pause/btnRestart");
    world.Step();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(Lines(Log::Level::Error), 0);
    EXPECT_EQ(Lines(Log::Level::Warning), 0);
}

TEST_F(DefenceStageTest, LeavingDropsTheRosterAndAMessageTimerStillRunningDoesNoHarm) {
    PlayerPrefs::SetInt("coin", 10);
    DefenceHud& stage = StartStage();
    stage.Press(DefenceHud::Head(0));
    // 10 coins cannot pay the 50 of an upgrade, so the refusal message and its timer start. The
    // stage is then left with that timer pending.
    stage.Press(DefenceHud::Panel(0) + "/btnUpgrand");
    ASSERT_TRUE(stage.Shown("Main/NoMoney"));
    stage.Press("Main/btnPause");
    stage.Press("Pause/btnRestart");
    world.Step();
    ASSERT_EQ(menuLoads, 1);
    EXPECT_FALSE(GameUI::SoldierUI);
    EXPECT_FALSE(GameUI::Inst);
    // Longer than the message's one second, so a timer that outlived the stage would fire within
    // this span.
    Run(1.5f);
    GameUI::DecCoin(5);
    GameUI::AddPeople(1);
    EXPECT_EQ(GameUI::GetCoin(), 5);
    EXPECT_EQ(Lines(Log::Level::Error), 0);
}

// A scene without the interface parts: every step that needs a missing part is skipped and named.
TEST_F(DefenceStageTest, ControllerOnABareObjectSkipsWhatIsMissing) {
    GameObject& bare = GameObject::Create("Bare");
    GameUI& ui = bare.AddComponent<GameUI>();
    world.Step();
    EXPECT_EQ(GameUI::Inst, &ui);
    EXPECT_TRUE(GameUI::GetSoldier(0));
    EXPECT_EQ(GameUI::GetKill(), 20);
    EXPECT_FALSE(GameUI::SoldierUI);
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Main missing under /Bare"));
    ui.OnClickPause();
    EXPECT_EQ(Time::timeScale(), 0);
    // With no panel to show, the win must still be recorded, and OnContinue() must still lead on
    // to Train.
    GameUI::SetKill(0);
    world.Step();
    EXPECT_TRUE(GameUI::Win);
    ui.OnContinue();
    world.Step();
    EXPECT_EQ(trainLoads, 1);
}

// Parts the roster found at set-up and that are gone later are skipped; the squad and the store stay right.
TEST_F(DefenceStageTest, RosterPartsGoneDuringTheStageAreSkipped) {
    PlayerPrefs::SetInt("people", 50);
    DefenceHud& stage = StartStage();
    Destroy(stage.At(DefenceHud::Head(1)));
    Destroy(stage.At(DefenceHud::Panel(1) + "/Leveltxt"));
    world.Step();
    // Adding 0 people leaves the store as it is but makes the roster refresh its heads, now with
    // parts gone.
    GameUI::AddPeople(0);
    EXPECT_FALSE(stage.InSquad("soldier1"));
    // The head that would open this panel is gone, so the panel is switched on by hand. The 50
    // people pay hero 1's price exactly.
    stage.At(DefenceHud::Panel(1)).SetActive(true);
    stage.Press(DefenceHud::Panel(1) + "/Alllock/btnUnlock");
    EXPECT_TRUE(GameUI::GetSoldier(1));
    EXPECT_TRUE(stage.InSquad("soldier1"));
    EXPECT_EQ(Lines(Log::Level::Error), 0);
}

}  // namespace
