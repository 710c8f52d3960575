/*
 * Buys health upgrades, opens levels and collects advert coins through the menu's components, then
 * compares the stored preferences with the label texts. Panel puts gameManage_main and freeCoin on
 * one object and lets them run a frame; the tests press its buttons by calling the methods
 * directly. Coins, health, best day and language pass between the two components and the tests
 * through PlayerPrefs, so a test stores its starting values before it calls Panel. Adverts come
 * from a fake provider whose readiness and closing the test controls.
 */
#include <map>
#include <string>
#include <vector>

#include "Ads/FakeAds.h"
#include "Infection/freeCoin.h"
#include "Infection/gameManage_main.h"
#include "InfectionWorld.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Language.h"

namespace {

// The main menu's Infection panel with its free-coin offer on the same object, over a facade
// whose one provider the test makes ready or not.
class UpgradePanel : public InfectionTest {
protected:
    void SetUp() override {
        InfectionTest::SetUp();
        // The tests compare whole label texts such as "Level 0 ", so the language has to be fixed.
        PlayerPrefs::SetInt("language", Language::English);
        // The count is static and is set before the component is added, so that provider() has an
        // entry 0 to return.
        FakeProvidersAd::providers = 1;
        GameObject& adHost = GameObject::Create("Ad");
        ad = &adHost.AddComponent<FakeProvidersAd>();
    }
    // Builds the panel inactive, so the tables and labels are filled in before activation, then
    // steps once so that the labels already have their text on return. A further call builds
    // another object and points panel and offer at that one; it does not destroy the earlier
    // object itself.
    gameManage_main& Panel(std::vector<int> gains, std::vector<int> prices) {
        GameObject& g = GameObject::Create("Infection");
        g.SetActive(false);
        panel = &g.AddComponent<gameManage_main>();
        offer = &g.AddComponent<freeCoin>();
        auto label = [&](const char* name) {
            return &GameObject::Create(name, &g.transform()).AddComponent<Text>();
        };
        panel->lifeAddCount = std::move(gains);
        panel->upgradePiece = std::move(prices);
        panel->coinText = label("coin");
        panel->upgradeText = label("upgrade");
        panel->upgradePieceText = label("price");
        panel->bestDayText = label("day");
        GameObject& popup = GameObject::Create("noMoney", &g.transform());
        popup.SetActive(false);
        panel->noMoneyUI = popup;
        GameObject& btn = GameObject::Create("freeCoinBtn", &g.transform());
        offer->freeCoinBtn = {btn};
        offer->freeCoinText = {label("freeCoinText")};
        // Both components write to this one label, so a purchase and an advert reward show up in
        // the same place.
        offer->coinText = {panel->coinText};
        offer->freeCoinCount = 100;
        g.SetActive(true);
        world.Step();
        return *panel;
    }
    FakeProvider& provider() { return ad->fake(0); }
    FakeProvidersAd* ad = nullptr;
    gameManage_main* panel = nullptr;
    freeCoin* offer = nullptr;
};

// One row of the expected sequence. The price already belongs to the following purchase while the
// feedback names the gain just bought, so the first row pairs "100" with "Hp+10".
struct Purchase {
    int life, coin;     // after it
    std::string price;  // the next one's label
    std::string feedback;
};

TEST_F(UpgradePanel, PricesRiseWithEachPurchaseAndTheLastEntryRepeats) {
    PlayerPrefs::SetInt("coin", 1000);
    gameManage_main& p = Panel({10, 20, 30}, {50, 100, 150});
    EXPECT_EQ(PlayerPrefs::GetInt("life"), 100);  // a new player's health, written by the panel
    EXPECT_EQ(p.upgradePieceText->text, "50");
    // Health starts at 100 and coins at 1000: 100 + 10 = 110 and 1000 - 50 = 950, then 130 and
    // 850, then 160 and 700. From there the last entries, 30 and 150, apply again and again: 190
    // and 550, 220 and 400.
    const std::vector<Purchase> expected{{110, 950, "100", "Hp+10"},
                                         {130, 850, "150", "Hp+20"},
                                         {160, 700, "150", "Hp+30"},
                                         {190, 550, "150", "Hp+30"},
                                         {220, 400, "150", "Hp+30"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        p.btnUpgrade();
        // The coin and price labels are compared only after a frame, which gives them time to
        // catch up with the stored values.
        world.Step();
        EXPECT_EQ(PlayerPrefs::GetInt("life"), expected[i].life) << "purchase " << i + 1;
        EXPECT_EQ(PlayerPrefs::GetInt("coin"), expected[i].coin) << "purchase " << i + 1;
        EXPECT_EQ(p.upgradePieceText->text, expected[i].price) << "purchase " << i + 1;
        EXPECT_EQ(p.upgradeText->text, expected[i].feedback) << "purchase " << i + 1;
        EXPECT_EQ(p.coinText->text, std::to_string(expected[i].coin)) << "purchase " << i + 1;
    }
    // Back from a level: a new visit prices from entry 0 again; the bought health stays.
    gameManage_main& again = Panel({10, 20, 30}, {50, 100, 150});
    EXPECT_EQ(again.upgradePieceText->text, "50");
    EXPECT_EQ(PlayerPrefs::GetInt("life"), 220);
}

// The cases sit on both sides of the first price of 50: 50 coins buy and leave 0, while 49 buy
// nothing and stay 49.
struct AffordCase {
    const char* name;
    int coin;
    bool buys;
};

void PrintTo(const AffordCase& c, std::ostream* os) { *os << c.name; }

// UpgradePanel already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Affording : public UpgradePanel, public testing::WithParamInterface<AffordCase> {};

TEST_P(Affording, PurchaseGoesThroughOnlyWithEnoughCoins) {
    PlayerPrefs::SetInt("coin", GetParam().coin);
    gameManage_main& p = Panel({10, 20}, {50, 100});
    EXPECT_FALSE(offer->freeCoinBtn[0]->activeSelf());  // no advert ready when the panel opened
    // The advert becomes ready only after the panel has opened with the button hidden, so a button
    // seen afterwards must come from the refresh that a refused purchase makes.
    provider().rewardReady = true;
    p.btnUpgrade();
    // No frame runs between the press and these checks: the purchase, the popup and the offer are
    // all settled inside btnUpgrade.
    EXPECT_EQ(p.nextPurchase(), GetParam().buys ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::GetInt("life"), GetParam().buys ? 110 : 100);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), GetParam().buys ? GetParam().coin - 50 : GetParam().coin);
    EXPECT_EQ(p.noMoneyUI->activeSelf(), !GetParam().buys);
    EXPECT_EQ(offer->freeCoinBtn[0]->activeSelf(), !GetParam().buys);  // the offer is refreshed when short
}

INSTANTIATE_TEST_SUITE_P(Infection, Affording,
                         testing::Values(AffordCase{"exactly_the_price", 50, true},
                                         AffordCase{"one_short", 49, false}, AffordCase{"plenty", 500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradePanel, PriceTableShorterThanTheGainsSellsNothingRatherThanReadPastIt) {
    PlayerPrefs::SetInt("coin", 1000);
    // Two gains but one price: the first purchase takes 1000 - 50 = 950, and the second would need
    // price entry 1, which does not exist. It is refused before coins or health change, and an
    // error is logged.
    gameManage_main& p = Panel({10, 20}, {50});
    p.btnUpgrade();
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 950);
    p.btnUpgrade();  // the second gain has no price
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 950);
    EXPECT_EQ(PlayerPrefs::GetInt("life"), 110);
    EXPECT_TRUE(LoggedError("upgrade tables"));
}

TEST_F(UpgradePanel, FreshInstallShowsNoCoinsAndDayZero) {
    gameManage_main& p = Panel({10}, {50});
    EXPECT_EQ(p.coinText->text, "0");
    EXPECT_EQ(p.bestDayText->text, "Level 0 ");
    EXPECT_EQ(PlayerPrefs::GetInt("life"), 100);
    PlayerPrefs::SetInt("day", 4);
    // The day label follows the stored value on the next frame, without the panel being opened
    // again.
    world.Step();
    EXPECT_EQ(p.bestDayText->text, "Level 4 ");
}

TEST_F(UpgradePanel, PlayOpensEachOfTheFourLevelsAlike) {
    std::map<std::string, int> loads;
    for (int k = 0; k < 4; ++k) {
        const std::string name = "game" + std::to_string(k);
        // The callback holds a reference to the local map, so the names have to be unregistered
        // before the test returns; the last loop does that.
        SceneManager::Register(name, [&loads, name] { ++loads[name]; });
    }
    for (int i = 0; i < 400; ++i) {
        Panel({10}, {50}).btnPlay();  // the load replaces the menu: a fresh panel each time
        world.Step();
    }
    // An even choice gives 400 / 4 = 100 loads per level. The bounds accept 71 to 129, wide enough
    // for chance, and the fixture seeds Random with a fixed value.
    for (int k = 0; k < 4; ++k) {
        SceneManager::Unregister("game" + std::to_string(k));
        EXPECT_GT(loads["game" + std::to_string(k)], 70) << k;
        EXPECT_LT(loads["game" + std::to_string(k)], 130) << k;
    }
}

TEST_F(UpgradePanel, OfferLabelsEachButtonAndShowsItOnlyWithAnAdvertReady) {
    provider().rewardReady = true;
    GameObject& g = GameObject::Create("offer");
    g.SetActive(false);
    freeCoin& f = g.AddComponent<freeCoin>();
    GameObject& b0 = GameObject::Create("b0", &g.transform());
    GameObject& b1 = GameObject::Create("b1", &g.transform());
    Text& t0 = GameObject::Create("t0", &g.transform()).AddComponent<Text>();
    // The lists are matched by index: b1 has no label in its slot but must still be shown and
    // hidden like b0.
    f.freeCoinBtn = {b0, nullptr, b1};
    f.freeCoinText = {t0, nullptr, nullptr};  // empty slots are skipped
    g.SetActive(true);
    world.Step();
    EXPECT_EQ(t0.text, "+0");  // freeCoinCount left at 0
    EXPECT_TRUE(b0.activeSelf());
    EXPECT_TRUE(b1.activeSelf());
    provider().rewardReady = false;
    // Changed readiness is picked up by this call itself, with no frame in between.
    f.freeCoinCheck();
    EXPECT_FALSE(b0.activeSelf());
    EXPECT_FALSE(b1.activeSelf());
}

TEST_F(UpgradePanel, EveryClosedAdvertCreditsTheCoinsEvenWhenClosedEarly) {
    PlayerPrefs::SetInt("coin", 7);
    Panel({10}, {50});
    EXPECT_EQ(offer->freeCoinText[0]->text, "+100");
    provider().rewardReady = true;
    // ShowRewardAD leaves its callback with the provider, and the test plays the provider's part
    // by calling it. Both outcomes credit 100: 7 + 100 + 100 = 207. Clearing the callback makes
    // the next round's assertion prove that a new one was set.
    for (bool earned : {true, false}) {
        offer->ShowRewardAD();
        ASSERT_TRUE(provider().closeReward);
        provider().closeReward(earned);
        provider().closeReward = nullptr;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 207);
    EXPECT_EQ(offer->coinText[0]->text, "207");
    EXPECT_EQ(provider().rewardsShown, 2);
    provider().rewardReady = false;
    offer->ShowRewardAD();  // nothing ready: nothing shown, nothing credited
    EXPECT_EQ(provider().rewardsShown, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 207);
}

TEST_F(UpgradePanel, TheHealthLabelsShowTheMaximumAndEachPurchaseFromWhereToWhere) {
    PlayerPrefs::SetInt("coin", 1000);
    PlayerPrefs::SetInt("life", 120);
    GameObject& host = GameObject::Create("labels");
    Text& life = GameObject::Create("Life", &host.transform()).AddComponent<Text>();
    Text& change = GameObject::Create("Change", &host.transform()).AddComponent<Text>();
    change.gameObject().SetActive(false);
    gameManage_main& p = Panel({20, 30}, {50, 100});
    // These two labels are attached after Panel has already run its frame, so another step is
    // needed before they show anything.
    p.lifeText = &life;
    p.lifeChangeText = &change;
    world.Step();
    EXPECT_EQ(life.text, "Hp 120");
    EXPECT_FALSE(change.gameObject().activeSelf()) << "nothing bought yet";
    p.btnUpgrade();
    world.Step();
    EXPECT_EQ(change.text, "Hp 120 → 140");
    EXPECT_TRUE(change.gameObject().activeSelf());
    EXPECT_EQ(life.text, "Hp 140");
    p.btnUpgrade();
    // The change text is written by the purchase itself, so it is checked without a step: 120 + 20
    // = 140, then 140 + 30 = 170.
    EXPECT_EQ(change.text, "Hp 140 → 170");
    PlayerPrefs::SetInt("coin", 0);
    p.btnUpgrade();  // too few coins: the last change stays as it was
    EXPECT_EQ(change.text, "Hp 140 → 170");
    PlayerPrefs::SetInt("language", Language::Chinese);
    // The language is read again while the panel is open, so a stored change reaches the label
    // after one frame.
    world.Step();
    EXPECT_EQ(life.text, "生命 170");
}

TEST_F(UpgradePanel, OfferWithZeroCoinsAddsNothing) {
    PlayerPrefs::SetInt("coin", 7);
    Panel({10}, {50});
    offer->freeCoinCount = 0;
    // Calls the reward handler directly, past the provider, so that only the zero amount decides
    // the result.
    offer->Success(true);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 7);
}

}  // namespace
