/*
 * Checks the hero roster of the stage: unlocking with people, upgrading with coins, the tips on
 * the heads, the skill badges and the timed refusal messages. Tests store coins, people or levels,
 * call StartStage, open a panel through its head and press the panel's buttons, then compare the
 * store, the labels and the squad. An upgrade costs 50 coins times the current level, an unlock a
 * fixed number of people per hero. The heads are refreshed by set-up, purchases and AddPeople but
 * not by coins from kills, so the order of calls decides whether a tip is seen.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "DefenceStage.h"
#include "Scripts/DefendGame/Soldier.h"
#include "Scripts/DefendGame/SoldierUI.h"

namespace {

using Roster = DefenceStageTest;

struct FreshHeroCase {
    int index;
    bool unlocked;
    int peoplePrice;
};
void PrintTo(const FreshHeroCase& c, std::ostream* os) { *os << "hero " << c.index; }

class RosterFreshSave : public DefenceStageTest, public testing::WithParamInterface<FreshHeroCase> {};

TEST_P(RosterFreshSave, OnlyTheFirstHeroIsUnlockedAndEveryUpgradeCostsFifty) {
    const FreshHeroCase& c = GetParam();
    DefenceHud& stage = StartStage();
    const std::string head = DefenceHud::Head(c.index), panel = DefenceHud::Panel(c.index);
    EXPECT_EQ(GameUI::GetSoldier(c.index), c.unlocked);
    EXPECT_EQ(Soldier::GetPeople(c.index), c.peoplePrice);
    EXPECT_EQ(stage.Shown(head + "/lock"), !c.unlocked);
    EXPECT_FALSE(stage.Shown(head + "/tip"));  // no coins, no people
    // Shown() has to report the object's own state and not its parents': the lock counts as shown
    // here although the panel around it is still closed.
    EXPECT_EQ(stage.Shown(panel + "/Alllock"), !c.unlocked);
    EXPECT_EQ(stage.Label(panel + "/Alllock/PeopleNum"), std::to_string(c.peoplePrice));
    EXPECT_EQ(stage.Label(panel + "/Leveltxt"), "1");
    EXPECT_EQ(stage.Label(panel + "/Moneytxt"), "50");
    // At level 1 both skill badges are still locked, for the unlocked hero as well.
    EXPECT_TRUE(stage.Shown(panel + "/jineng/jineng1/lock"));
    EXPECT_TRUE(stage.Shown(panel + "/jineng/jineng2/Leveltxt (2)"));
    EXPECT_EQ(stage.InSquad("soldier" + std::to_string(c.index)), c.unlocked);
    EXPECT_FALSE(stage.Shown(panel));
}

INSTANTIATE_TEST_SUITE_P(Defence, RosterFreshSave,
                         testing::Values(FreshHeroCase{0, true, 0}, FreshHeroCase{1, false, 50},
                                         FreshHeroCase{2, false, 100}, FreshHeroCase{3, false, 200},
                                         FreshHeroCase{4, false, 300}),
                         [](const auto& info) { return "Hero" + std::to_string(info.param.index); });

TEST_F(Roster, SquadShowsEveryChildNamedAfterAnUnlockedHeroOnly) {
    DefenceHud& stage = StartStage();
    EXPECT_TRUE(stage.InSquad("soldier0"));
    // Copies count too: a child called soldier0(Clone) follows the lock of hero 0 just like
    // soldier0 itself.
    EXPECT_TRUE(stage.InSquad("soldier0(Clone)"));
    EXPECT_FALSE(stage.InSquad("soldier1(Clone)"));
    EXPECT_TRUE(stage.InSquad("medic"));  // not a roster soldier: left alone
    for (int i = 1; i < SoldierHeadUI::Count; ++i)
        EXPECT_FALSE(stage.InSquad("soldier" + std::to_string(i))) << i;
}

TEST_F(Roster, HeadOpensItsPanelAndCloseHidesIt) {
    DefenceHud& stage = StartStage();
    stage.Press(DefenceHud::Head(3));
    EXPECT_TRUE(stage.Shown(DefenceHud::Panel(3)));
    EXPECT_FALSE(stage.Shown(DefenceHud::Panel(2)));
    stage.Press(DefenceHud::Panel(3) + "/btnClose");
    EXPECT_FALSE(stage.Shown(DefenceHud::Panel(3)));
}

TEST_F(Roster, UnlockWithExactlyThePriceJoinsTheSquadAndTheTipTurnsToCoins) {
    PlayerPrefs::SetInt("people", 50);
    PlayerPrefs::SetInt("coin", 40);
    DefenceHud& stage = StartStage();
    const std::string head = DefenceHud::Head(1), panel = DefenceHud::Panel(1);
    EXPECT_TRUE(stage.Shown(head + "/tip"));  // 50 people pay for the unlock
    stage.Press(head);
    stage.Press(panel + "/Alllock/btnUnlock");

    // 50 - 50 = 0: holding exactly the price is enough.
    EXPECT_EQ(GameUI::GetPeople(), 0);
    EXPECT_TRUE(GameUI::GetSoldier(1));
    EXPECT_FALSE(stage.Shown(head + "/lock"));
    EXPECT_FALSE(stage.Shown(panel + "/Alllock"));
    // Here the parents matter: the button disappears because Alllock above it is hidden, so
    // activeInHierarchy() is asked directly.
    EXPECT_FALSE(stage.At(panel + "/Alllock/btnUnlock").activeInHierarchy());  // no second purchase
    EXPECT_TRUE(stage.InSquad("soldier1"));
    EXPECT_TRUE(stage.InSquad("soldier1(Clone)"));
    EXPECT_FALSE(stage.InSquad("soldier2"));
    EXPECT_FALSE(stage.Shown(head + "/tip"));  // 40 coins do not pay the 50 of an upgrade

    // Now plenty of people leave the tip alone, and coins bring it.
    GameUI::AddPeople(500);
    EXPECT_FALSE(stage.Shown(head + "/tip"));
    // 40 + 10 coins now pay the 50. AddPeople(0) changes no number and serves only to refresh the
    // heads.
    GameUI::AddCoin(10);
    GameUI::AddPeople(0);
    EXPECT_TRUE(stage.Shown(head + "/tip"));
}

// button is a path below the hero's panel, message the name of the child of Main that must appear.
struct RefusedCase {
    const char* name;
    int coins, people;
    int hero;
    const char* button;
    const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RosterRefused : public DefenceStageTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RosterRefused, MessageShowsForOneSecondAndASecondPressDoesNotLengthenIt) {
    const RefusedCase& c = GetParam();
    PlayerPrefs::SetInt("coin", c.coins);
    PlayerPrefs::SetInt("people", c.people);
    DefenceHud& stage = StartStage();
    const std::string message = std::string("Main/") + c.message;
    stage.Press(DefenceHud::Head(c.hero));
    stage.Press(DefenceHud::Panel(c.hero) + "/" + c.button);
    EXPECT_TRUE(stage.Shown(message));
    // The presses fall at 0 s and 0.5 s. The message is still up at 0.9 s and gone at 1.2 s; had
    // the second press restarted the timer, it would stay until 1.5 s.
    Run(0.5f);
    stage.Press(DefenceHud::Panel(c.hero) + "/" + c.button);
    Run(0.4f);
    EXPECT_TRUE(stage.Shown(message));
    Run(0.3f);
    EXPECT_FALSE(stage.Shown(message));

    // A refused purchase must leave coins, people, level and lock untouched.
    EXPECT_EQ(GameUI::GetCoin(), c.coins);
    EXPECT_EQ(GameUI::GetPeople(), c.people);
    EXPECT_EQ(SoldierUI::GetLevel(c.hero), 1);
    EXPECT_EQ(GameUI::GetSoldier(c.hero), c.hero == 0);

    // A later refusal shows the message again for its own second.
    stage.Press(DefenceHud::Panel(c.hero) + "/" + c.button);
    EXPECT_TRUE(stage.Shown(message));
    Run(1.2f);
    EXPECT_FALSE(stage.Shown(message));
}

// Each case is one short of its price: 49 of 50 coins at level 1, and 99 of 100 people for hero 2.
INSTANTIATE_TEST_SUITE_P(Defence, RosterRefused,
                         testing::Values(RefusedCase{"UpgradeWith49Coins", 49, 0, 0, "btnUpgrand", "NoMoney"},
                                         RefusedCase{"UnlockWith99People", 0, 99, 2, "Alllock/btnUnlock",
                                                     "NoPeople"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Roster, MessagesKeepTheirOwnTimers) {
    PlayerPrefs::SetInt("people", 10);
    DefenceHud& stage = StartStage();
    stage.Press(DefenceHud::Head(1));
    stage.Press(DefenceHud::Panel(1) + "/btnUpgrand");
    // NoMoney runs from 0 s to 1 s, NoPeople from 0.5 s to 1.5 s. The checks fall at 0.5 s, 1.2 s
    // and 1.7 s, so the middle one sees only the later message.
    Run(0.5f);
    stage.Press(DefenceHud::Panel(1) + "/Alllock/btnUnlock");
    EXPECT_TRUE(stage.Shown("Main/NoMoney"));
    EXPECT_TRUE(stage.Shown("Main/NoPeople"));
    Run(0.7f);
    EXPECT_FALSE(stage.Shown("Main/NoMoney"));
    EXPECT_TRUE(stage.Shown("Main/NoPeople"));
    Run(0.5f);
    EXPECT_FALSE(stage.Shown("Main/NoPeople"));
}

// from is the level before a single upgrade; a true flag means that the badge is still locked
// after it.
struct BadgeCase {
    int from;
    bool firstShown, secondShown;  // lock and level text of each badge after the upgrade
};
void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.from << " → " << c.from + 1; }

class RosterBadges : public DefenceStageTest, public testing::WithParamInterface<BadgeCase> {};

TEST_P(RosterBadges, UpgradeOpensTheSkillBadgesAtTwentyAndForty) {
    const BadgeCase& c = GetParam();
    PlayerPrefs::SetInt("SoldierLevel0", c.from);
    // Exactly the price of this upgrade, so the purchase leaves no coins: from level 19 it costs
    // 19 * 50 = 950, and the next price reads 20 * 50 = 1000.
    PlayerPrefs::SetInt("coin", c.from * 50);
    DefenceHud& stage = StartStage();
    const std::string panel = DefenceHud::Panel(0);
    // The badge that is next to open must be locked beforehand: the first one below level 20, the
    // second one from there on.
    EXPECT_TRUE(stage.Shown(panel + "/jineng/jineng" + std::to_string(c.from < 20 ? 1 : 2) + "/lock"));
    stage.Press(DefenceHud::Head(0));
    stage.Press(panel + "/btnUpgrand");
    EXPECT_EQ(GameUI::GetCoin(), 0);
    EXPECT_EQ(SoldierUI::GetLevel(0), c.from + 1);
    EXPECT_EQ(stage.Label(panel + "/Leveltxt"), std::to_string(c.from + 1));
    EXPECT_EQ(stage.Label(panel + "/Moneytxt"), std::to_string((c.from + 1) * 50));
    EXPECT_EQ(stage.Shown(panel + "/jineng/jineng1/lock"), c.firstShown);
    EXPECT_EQ(stage.Shown(panel + "/jineng/jineng1/Leveltxt (1)"), c.firstShown);
    EXPECT_EQ(stage.Shown(panel + "/jineng/jineng2/lock"), c.secondShown);
    EXPECT_EQ(stage.Shown(panel + "/jineng/jineng2/Leveltxt (2)"), c.secondShown);
}

// The cases sit on both sides of each threshold: 18 to 19 opens nothing, 19 to 20 opens the first
// badge, 38 to 39 leaves the second locked and 39 to 40 opens it.
INSTANTIATE_TEST_SUITE_P(Defence, RosterBadges,
                         testing::Values(BadgeCase{18, true, true}, BadgeCase{19, false, true},
                                         BadgeCase{38, false, true}, BadgeCase{39, false, false}),
                         [](const auto& info) { return "From" + std::to_string(info.param.from); });

struct TipCase {
    const char* name;
    int coins;
    bool buyAnotherHeroesUpgrade;  // hero 1's upgrade at 50 coins
    bool tipShown;
};
void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }

class RosterTip : public DefenceStageTest, public testing::WithParamInterface<TipCase> {};

TEST_P(RosterTip, UnlockedHeroAtLevelThreeShowsItsTipFromAHundredAndFiftyCoins) {
    const TipCase& c = GetParam();
    // At level 3 the next upgrade costs 3 * 50 = 150, so 149 coins bring no tip and 150 do.
    PlayerPrefs::SetInt("SoldierLevel0", 3);
    PlayerPrefs::SetInt("coin", c.coins);
    DefenceHud& stage = StartStage();
    // Hero 1 is still locked, yet its upgrade can be bought. The 50 spent turn 150 coins into 100,
    // too few for hero 0, and 200 into 150, just enough. The purchase has to refresh hero 0's head
    // as well, or the old tip would stay.
    if (c.buyAnotherHeroesUpgrade) {
        ASSERT_TRUE(stage.Shown(DefenceHud::Head(0) + "/tip"));
        stage.Press(DefenceHud::Head(1));
        stage.Press(DefenceHud::Panel(1) + "/btnUpgrand");
        ASSERT_EQ(GameUI::GetCoin(), c.coins - 50);
    }
    EXPECT_EQ(stage.Shown(DefenceHud::Head(0) + "/tip"), c.tipShown);
}

INSTANTIATE_TEST_SUITE_P(Defence, RosterTip,
                         testing::Values(TipCase{"Coins149", 149, false, false},
                                         TipCase{"Coins150", 150, false, true},
                                         TipCase{"Coins150ThenAPurchase", 150, true, false},
                                         TipCase{"Coins200ThenAPurchase", 200, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Roster, LevelBoughtForALockedHeroStaysWhenItIsUnlocked) {
    PlayerPrefs::SetInt("coin", 50);
    PlayerPrefs::SetInt("people", 100);
    DefenceHud& stage = StartStage();
    const std::string panel = DefenceHud::Panel(2);
    stage.Press(DefenceHud::Head(2));
    // Level and lock are kept apart: 50 coins raise the locked hero to level 2, and the 100 people
    // paid below lift the lock without resetting that level.
    stage.Press(panel + "/btnUpgrand");
    EXPECT_EQ(SoldierUI::GetLevel(2), 2);
    EXPECT_FALSE(GameUI::GetSoldier(2));
    EXPECT_TRUE(stage.Shown(panel + "/Alllock"));
    stage.Press(panel + "/Alllock/btnUnlock");
    EXPECT_TRUE(GameUI::GetSoldier(2));
    EXPECT_EQ(SoldierUI::GetLevel(2), 2);
    EXPECT_EQ(stage.Label(panel + "/Leveltxt"), "2");
    EXPECT_EQ(stage.Label(panel + "/Moneytxt"), "100");
}

TEST_F(Roster, KillCoinsDoNotRefreshTheHeadsUntilTheNextPurchase) {
    PlayerPrefs::SetInt("people", 100);
    DefenceHud& stage = StartStage();
    GameUI::SetKill(50);  // no win in the middle
    Kill(60);
    world.Step();
    EXPECT_EQ(stage.Label("Main/money/Text"), "60");
    EXPECT_FALSE(stage.Shown(DefenceHud::Head(0) + "/tip"));  // lags behind the balance
    stage.Press(DefenceHud::Head(1));
    // The unlock spends people only, so the 60 coins remain. They already covered hero 0's upgrade
    // at 50; the refresh that comes with the purchase makes its tip appear.
    stage.Press(DefenceHud::Panel(1) + "/Alllock/btnUnlock");
    EXPECT_TRUE(stage.Shown(DefenceHud::Head(0) + "/tip"));
}

}  // namespace
