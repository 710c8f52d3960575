/*
 * Runs whole days of a level: the population drops in, the player is freed, hits and bites are
 * taken, and the day ends in a win or a loss. Stored preferences carry day, coins and health
 * between the steps, so tests write them before the level starts or read them back after it ends.
 * Scene loads are replaced by counters, which turns going on, restarting and leaving into numbers.
 * Many tests call the manager's handlers directly and let time run only where a delay is the
 * point.
 */
#include <string>
#include <vector>

#include "Ads/FakeAds.h"
#include "InfectionWorld.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Language.h"

namespace {

class DayManager : public InfectionTest {
protected:
    void SetUp() override {
        InfectionTest::SetUp();
        // The day label is compared as English text, so the language must be fixed before a level
        // writes it.
        PlayerPrefs::SetInt("language", Language::English);
        SceneManager::Register("testlevel", [this] { ++levelLoads; });
        SceneManager::Register("main", [this] { ++menuLoads; });
        SceneManager::LoadNow(world, "testlevel");
        // The load above makes "testlevel" the current scene and has itself been counted, so the
        // counter starts again from zero.
        levelLoads = 0;
    }
    // The registered callbacks capture this fixture, so they have to go before it does.
    void TearDown() override {
        SceneManager::Unregister("testlevel");
        SceneManager::Unregister("main");
        InfectionTest::TearDown();
    }
    // A level with one civilian on day 1, its population in place.
    Level StartedDay(int atkCount = 30, float coinGL = 0) {
        // Index 1 of the first list is day 1, hence one civilian. The 0.2 s give the population
        // time to drop in; before that the player is frozen and the persons are not yet awake.
        player = &Player();
        Joystick();
        Level l = Manager({0, 1}, {0, 0}, {"civilian"}, atkCount, coinGL);
        Run(0.2f);
        return l;
    }
    // Null when nobody carries the tag, which includes a person already bitten, since a bite takes
    // the tag away.
    GameObject* OnlyPerson() {
        auto found = GameObject::FindGameObjectsWithTag("people");
        return found.empty() ? nullptr : found.front();
    }
    void Bite(GameObject& person) {
        if (!person.GetComponent<Collider>()) person.AddComponent<SphereCollider>().isTrigger = true;
        player->GetComponent<playerControl>()->OnTriggerEnter(*person.GetComponent<Collider>());
    }
    int levelLoads = 0;
    int menuLoads = 0;
    GameObject* player = nullptr;
};

TEST_F(DayManager, FirstStartWritesDayOneAndShowsFullHealthWhileThePopulationDropsIn) {
    GameObject& p = Player();
    Joystick();
    Level l = Manager({0, 1}, {0, 0});
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 1);
    EXPECT_EQ(l.hpText->text, "100/100");
    EXPECT_FLOAT_EQ(l.hpSlider->value(), 1);
    EXPECT_EQ(l.coinText->text, "0");
    EXPECT_EQ(l.dayText->text, "Level 1 ");
    EXPECT_FALSE(l.dayText->gameObject().activeSelf());
    EXPECT_FALSE(BodyShown(p));
    EXPECT_FALSE(EngineParts::JoystickActive(GameObject::FindWithTag("Joystick")));
    EXPECT_FALSE(p.GetComponent<CharacterController>()->enabled());
    EXPECT_EQ(p.transform().position(), Vector3(2, 0, 3));  // the only start point
}

TEST_F(DayManager, PopulationInPlaceFreesThePlayerAndWakesEveryPerson) {
    Level l = StartedDay();
    // Taken right after the start, so the one play counted is the sound of the player's
    // appearance.
    const Plays played = PlaysSoFar();
    EXPECT_TRUE(BodyShown(*player));
    EXPECT_TRUE(EngineParts::JoystickActive(GameObject::FindWithTag("Joystick")));
    EXPECT_TRUE(player->GetComponent<CharacterController>()->enabled());
    EXPECT_TRUE(l.dayText->gameObject().activeSelf());
    EXPECT_EQ(l.manager->peopleLeft(), 1);
    ASSERT_NE(OnlyPerson(), nullptr);
    EXPECT_TRUE(OnlyPerson()->GetComponent<people>()->beginDO);
    ASSERT_EQ(played.count, 1);
    EXPECT_NE(EngineParts::SourceClip(*played.sources[0]), nullptr);  // sounds/Corpse_atk
    EXPECT_NE(GameObject::Find("Birth_fx(Clone)"), nullptr);
}

struct HealthCase {
    const char* name;
    int life;  // 0: never bought, the default 100
    int atkCount;
    std::vector<std::string> labels;  // after each hit; the last one ends the day
};

void PrintTo(const HealthCase& c, std::ostream* os) { *os << c.name; }

class HealthLabels : public DayManager, public testing::WithParamInterface<HealthCase> {};

// Each hit takes atkCount from the health, and the label never goes below zero: with the default
// 100 and 30 per hit it reads 70, 40, 10, then 0 rather than -20. With 120 and 50 the last step
// would be -30. The loop also checks that no earlier hit opens the game-over panel.
TEST_P(HealthLabels, EachHitShowsWhatIsLeftAndTheLastEndsTheDayAtZero) {
    const HealthCase& c = GetParam();
    // Stored before the level starts, which then takes it as full health; with 0 nothing is
    // written and the default applies.
    if (c.life) PlayerPrefs::SetInt("life", c.life);
    Level l = StartedDay(c.atkCount);
    for (size_t i = 0; i < c.labels.size(); ++i) {
        EXPECT_FALSE(l.gameOverUI->activeSelf());
        l.manager->hpDown();
        EXPECT_EQ(l.hpText->text, c.labels[i]) << "hit " << i + 1;
        EXPECT_TRUE(l.gethitUI->activeSelf());
    }
    EXPECT_FLOAT_EQ(l.hpSlider->value(), 0);
    EXPECT_FALSE(BodyShown(*player));
    EXPECT_FALSE(player->GetComponent<CharacterController>()->enabled());
    EXPECT_NE(GameObject::Find("Corpse_dead(Clone)"), nullptr);
    EXPECT_EQ(l.dayTextOver->text, "Get to Level 1 ");
    // The panel follows the death by about half a second: still closed at 0.45 s, open at 0.55 s.
    // The lost day neither advances the counter nor reloads the level by itself.
    Run(0.45f);
    EXPECT_FALSE(l.gameOverUI->activeSelf());
    Run(0.1f);
    EXPECT_TRUE(l.gameOverUI->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 1);
    EXPECT_EQ(levelLoads, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Infection, HealthLabels,
    testing::Values(
        HealthCase{"default_health_fourth_hit_ends", 0, 30, {"70/100", "40/100", "10/100", "0/100"}},
        HealthCase{"exactly_zero_ends", 100, 50, {"50/100", "0/100"}},
        HealthCase{"below_zero_reads_zero", 120, 50, {"70/120", "20/120", "0/120"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayManager, HitSliderFollowsTheShareOfHealthLeft) {
    Level l = StartedDay(30);
    l.manager->hpDown();
    EXPECT_FLOAT_EQ(l.hpSlider->value(), 0.7f);
    l.manager->hpDown();
    EXPECT_FLOAT_EQ(l.hpSlider->value(), 0.4f);
}

TEST_F(DayManager, LastBiteWinsTheDayOnceAndReloadsTheLevelTwoSecondsLater) {
    Level l = StartedDay();
    ASSERT_NE(OnlyPerson(), nullptr);
    Bite(*OnlyPerson());
    EXPECT_TRUE(l.gameWinUI->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 2);
    // The day is already won, so this bite must not raise the counter to 3.
    l.manager->kill({});  // a late bite while the win panel shows
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 2);
    Run(1.9f);
    EXPECT_EQ(levelLoads, 0);
    Run(0.2f);
    EXPECT_EQ(levelLoads, 1);
}

TEST_F(DayManager, NextOnTheWinPanelTakesTheWinsOwnWayAtOnceAndOnlyOnce) {
    // The provider count is static and is read while the advert object is made, so it is set to 1
    // just for that and then put back to 2.
    FakeProvidersAd::providers = 1;
    FakeProvider& ad = MakeAd<FakeProvidersAd>("Ads", -1, -1).fake(0);  // no throttle: every request counts
    FakeProvidersAd::providers = 2;
    ad.interstitialReady = true;
    Level l = StartedDay();
    l.manager->btnNext();  // before the win there is nothing to go on to
    world.Step();
    EXPECT_EQ(levelLoads, 0);
    EXPECT_EQ(ad.interstitialsShown, 0);

    l.manager->kill({});
    Run(0.5f);
    l.manager->btnNext();
    l.manager->btnNext();  // a double tap
    EXPECT_EQ(ad.interstitialsShown, 1) << "the advert request of the day change, not a shortcut round it";
    // The button asks for the load at once, but the scene changes only with the next step.
    world.Step();
    EXPECT_EQ(levelLoads, 1);
    Run(2);
    EXPECT_EQ(levelLoads, 1) << "the wait's own end must not load the day a second time";
    EXPECT_EQ(ad.interstitialsShown, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 2);
}

TEST_F(DayManager, TheDayBannerReadsAsTheDayLabelAndShowsOnceThePopulationIsIn) {
    player = &Player();
    Joystick();
    Level l = Manager({0, 1}, {0, 0});
    GameObject& banner = GameObject::Create("Banner");
    // Assigned before the first step, because the manager fills in the day text when it starts.
    l.manager->dayBanner = &banner.AddComponent<Text>();
    world.Step();
    EXPECT_EQ(l.manager->dayBanner->text, "Level 1 ");
    Run(0.2f);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(l.manager->dayBanner->text, l.dayText->text);
}

// One hit of 100 empties the health, yet the day can still be won: the last person's bite raises
// the counter to 2 and reloads the level after the usual two seconds, even with the game-over
// panel open.
TEST_F(DayManager, AfterThePlayersDeathOtherZombiesCanStillWinTheDay) {
    Level l = StartedDay(100);
    l.manager->hpDown();
    Run(0.6f);
    EXPECT_TRUE(l.gameOverUI->activeSelf());
    l.manager->kill({});
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 2);
    Run(2.1f);
    EXPECT_EQ(levelLoads, 1);
}

TEST_F(DayManager, CoinsBittenInALostDayStayAndTheDayDoesNot) {
    PlayerPrefs::SetInt("coin", 5);
    // With coinGL 100 the two bites add exactly 2 to the stored 5. The loss that follows keeps
    // those 7 coins and leaves the day at 1.
    Level l = StartedDay(100, 100);  // every bite pays
    l.manager->kill({1, 0, 1});
    l.manager->kill({1, 0, 1});  // more bites than persons: the day is won here,
    EXPECT_EQ(l.coinText->text, "7");
    PlayerPrefs::SetInt("day", 1);  // so set the counter back and lose the day instead
    l.manager->hpDown();
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("day"), 1);
}

// The upper bound comes before the lower one in the initialisers.
struct CoinCase {
    float coinGL;
    int bites;
    int coinsAtMost, coinsAtLeast;
};

void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << "coinGL " << c.coinGL << ", " << c.bites << " bites";
}

class CoinChance : public DayManager, public testing::WithParamInterface<CoinCase> {};

TEST_P(CoinChance, BitesPayWithTheSetChance) {
    Level l = Manager({0, 0}, {0, 0}, {"civilian"}, 30, GetParam().coinGL);
    world.Step();
    // One person more than there are bites keeps the day from being won, because a win would store
    // the coins and spoil the last check.
    l.manager->createOver(GetParam().bites + 1);
    for (int i = 0; i < GetParam().bites; ++i) l.manager->kill({});
    EXPECT_LE(l.manager->coins(), GetParam().coinsAtMost);
    EXPECT_GE(l.manager->coins(), GetParam().coinsAtLeast);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 0);  // written only when the day ends
}

// At 0 and from 100 upwards the result is certain. At 30 the expected number is 300 of 1000; the
// band of 60 either way is about four standard deviations, so chance alone rarely breaks it.
INSTANTIATE_TEST_SUITE_P(Infection, CoinChance,
                         testing::Values(CoinCase{0, 200, 0, 0}, CoinCase{100, 200, 200, 200},
                                         CoinCase{150, 50, 50, 50}, CoinCase{30, 1000, 360, 240}),
                         [](const auto& info) { return "coinGL_" + std::to_string(int(info.param.coinGL)); });

// With nobody to drop in, the step that frees the player never comes. A count of 0 is not a win by
// itself either, so five seconds pass without a panel or a load, and the menu button remains a way
// out.
TEST_F(DayManager, EmptyDayLeavesThePlayerFrozenAndEndsNeitherWay) {
    GameObject& p = Player();
    Joystick();
    Level l = Manager({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    Run(5);
    EXPECT_EQ(l.manager->peopleLeft(), 0);
    EXPECT_FALSE(BodyShown(p));
    EXPECT_FALSE(EngineParts::JoystickActive(GameObject::FindWithTag("Joystick")));
    EXPECT_FALSE(l.dayText->gameObject().activeSelf());
    EXPECT_FALSE(l.gameWinUI->activeSelf());
    EXPECT_EQ(levelLoads, 0);
    l.manager->btnMain();
    world.Step();
    EXPECT_EQ(menuLoads, 1);
}

// The time scale is global and outlives the scene, so restarting from pause has to set it back to
// 1 or the reloaded level would stand still.
TEST_F(DayManager, ButtonsPauseResumeRestartAndLeave) {
    Level l = StartedDay();
    l.manager->btnPause();
    EXPECT_EQ(Time::timeScale(), 0);
    l.manager->btnResume();
    EXPECT_EQ(Time::timeScale(), 1);
    l.manager->btnPause();
    l.manager->btnRestart();
    EXPECT_EQ(Time::timeScale(), 1);
    world.Step();
    EXPECT_EQ(levelLoads, 1);
}

// The handlers come in pairs, and each is checked against its opposite, so neither the arrow nor
// the run flag may stay on after release.
TEST_F(DayManager, ArrowAndRunAnimationFollowTheJoystickHandlers) {
    Level l = StartedDay();
    GameObject& arrow = player->transform().Find("jiantou")->gameObject();
    Animator* ani = player->GetComponent<playerControl>()->ani.get();
    ASSERT_NE(ani, nullptr);
    l.manager->jiantouShow();
    EXPECT_TRUE(arrow.activeSelf());
    l.manager->jiantouUnShow();
    EXPECT_FALSE(arrow.activeSelf());
    l.manager->run();
    EXPECT_TRUE(ani->GetBool("run"));
    l.manager->stand();
    EXPECT_FALSE(ani->GetBool("run"));
}

}  // namespace
