// The main menu's Infection panel as a player meets it: the real program on the real "main" scene
// and panel template, saved coins put in place before the start, buttons pressed by path, and what
// the run leaves in the preferences and on screen (--dump-prefs, --dump-scene) read back.
#include <initializer_list>
#include <utility>

#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Menu/MenuRun.h"

namespace {

// Must stay first: the paths below that are built from it are initialized in order of definition.
const std::string kPanel = "/Menu/InfectionPanelSlot/InfectionPanel";
const std::string kStart = "/Menu/Pattern/Cards/Infection/btnStart";
const std::string kUpgrade = kPanel + "/Card/Upgrade/btnUpgrade";
const std::string kClose = kPanel + "/Card/Header/btnClose";
const std::string kPlay = kPanel + "/Card/btnPlay";
// The same offer appears twice, here beside the coin count and again inside the popup as
// kPopupOffer.
const std::string kOffer = kPanel + "/Card/Stats/btnFreeCoin";
const std::string kPopup = kPanel + "/noMoneyUI";
const std::string kPopupOffer = kPopup + "/Box/btnFreeCoin";
const std::string kOk = kPopup + "/Box/btnOk";
const std::string kCoins = kPanel + "/Card/Stats/Coins/Text";
const std::string kPrice = kPanel + "/Card/Upgrade/Price/Text";
const std::string kGain = kPanel + "/Card/Upgrade/Gain";
const std::string kBest = kPanel + "/Card/Stats/Best/Value";

class InfectionPanelRun : public MenuRun {
protected:
    // Saved values as an earlier session would have left them in the data folder.
    void Seed(std::initializer_list<std::pair<const char*, int>> values) {
        std::filesystem::create_directories(root_ / "data");
        // A failed open ends Seed only; the test that called it carries on.
        ASSERT_TRUE(PlayerPrefs::Open(root_ / "data" / "prefs.sqlite3"));
        for (const auto& [key, value] : values) PlayerPrefs::SetInt(key, value);
        // Closed before the program starts, so that the values are in the file and the program can
        // open it. The test process then goes back to its in-memory store.
        PlayerPrefs::Close();
        PlayerPrefs::UseMemory();
    }

    // Clicks at chosen times (seconds since the start).
    std::string TimedScript(const std::vector<std::pair<double, std::string>>& clicks) {
        // One click gives {"steps":[{"at":0.6,"click":"/Menu/..."}]}. Use this instead of Script
        // when a click has to wait for something, such as an advert to load.
        nlohmann::json steps = nlohmann::json::array();
        for (const auto& [at, path] : clicks) steps.push_back({{"at", at}, {"click", path}});
        // The counter goes up with each call, so a second script in the same test does not
        // overwrite the first.
        const auto file = root_ / ("timed" + std::to_string(scripts_++) + ".json");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(file) << nlohmann::json{{"steps", steps}}.dump();
        return file.string();
    }

    // The advert networks as the test wants them, whatever the tester's own settings say.
    std::string Networks(const char* fillRate) const {
        // The fill rate is passed as text: the tests use "1" for a video that is ready and "0" for
        // none.
        return "XDG_CONFIG_HOME=" + (root_ / "config").string() + " OUTBREAK_AD_FILL_RATE=" + fillRate +
               " OUTBREAK_AD_LOAD_DELAY=0.2 OUTBREAK_AD_AUTO_CLOSE=1";
    }

    // The objects directly under the panel's slot: the slot makes one copy and reuses it.
    static int CopiesInSlot(const nlohmann::json& scene) {
        int n = 0;
        for (const auto& o : scene["objects"]) {
            const std::string path = o.value("path", "");
            const std::string slot = "/Menu/InfectionPanelSlot/";
            // Counts a path that begins with the slot's and has no further slash:
            // "/Menu/InfectionPanelSlot/InfectionPanel" counts, its "/Card" child does not. Hidden
            // objects count too, because only the path is looked at.
            if (path.rfind(slot, 0) == 0 && path.find('/', slot.size()) == std::string::npos) ++n;
        }
        return n;
    }
};

// One visit to the panel with its expected end. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct Purchase {
    const char* name;
    int coins;    // saved before the start
    int presses;  // of Upgrade, one visit
    int coinAfter;
    int lifeAfter;
    const char* price;  // shown for the next purchase
    bool popup;         // "not enough coins" showing at the end
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const Purchase& c, std::ostream* os) { *os << c.name; }

class InfectionPanelPurchase : public InfectionPanelRun, public testing::WithParamInterface<Purchase> {};

TEST_P(InfectionPanelPurchase, UpgradeSpendsCoinsOnHealthAtRisingPrices) {
    const Purchase& c = GetParam();
    Seed({{"coin", c.coins}});
    std::vector<std::string> clicks = {kStart};
    for (int i = 0; i < c.presses; ++i) clicks.push_back(kUpgrade);
    // Allows 0.3 seconds for opening the panel, for each press, and once more for the last click
    // to take effect: one press runs 0.9 seconds, seven run 2.7.
    Output run = Run("--headless --device-language 10 --seconds " + std::to_string(0.3 * (c.presses + 2)) +
                         " --dump-prefs --dump-scene --script " + Script(clicks),
                     Networks("1"));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    // The default of -1 tells a key that was not saved from a saved zero, which the exact-price
    // case expects.
    EXPECT_EQ(run.prefs.value("coin", -1), c.coinAfter);
    EXPECT_EQ(run.prefs.value("life", -1), c.lifeAfter);
    EXPECT_EQ(TextOf(run.scene, kCoins), std::to_string(c.coinAfter));
    EXPECT_EQ(TextOf(run.scene, kPrice), c.price);
    EXPECT_EQ(TextOf(run.scene, kGain), "Hp+20");
    EXPECT_TRUE(Shown(run.scene, kPanel));
    EXPECT_EQ(Shown(run.scene, kPopup), c.popup);
}

// Prices start at 100 and double, and each purchase adds 20 to a health of 100. With 1000 coins,
// three purchases cost 100 + 200 + 400, leaving 300 coins, health 160 and a next price of 800.
// With 9500, the first six cost 6300 and the seventh costs 3200 again, leaving 0 coins and health
// 240. A press without enough coins changes neither value and opens the popup.
INSTANTIATE_TEST_SUITE_P(
    Visits, InfectionPanelPurchase,
    testing::Values(Purchase{"ExactPriceLeavesNoCoins", 100, 1, 0, 120, "200", false},
                    Purchase{"OneCoinShortChangesNothing", 99, 1, 99, 100, "100", true},
                    Purchase{"PriceDoublesWithEachPurchase", 1000, 3, 300, 160, "800", false},
                    Purchase{"SecondPurchaseShort", 250, 2, 150, 120, "200", true},
                    Purchase{"LastPriceRepeatsOnceTheTableEnds", 9500, 7, 0, 240, "3200", false}),
    [](const testing::TestParamInfo<Purchase>& info) { return std::string(info.param.name); });

using InfectionPanel = InfectionPanelRun;

// The first upgrade takes 150 coins to 50 and raises the price to 200. Closing and reopening keeps
// that price, so the second press falls short and opens the popup, which OK then closes.
TEST_F(InfectionPanel, ClosedAndOpenedAgainItIsTheSameVisitAndANewStartPricesFromTheFirstEntry) {
    Seed({{"coin", 150}, {"day", 4}});
    Output visit = Run("--headless --device-language 10 --seconds 2.2 --dump-prefs --dump-scene --script " +
                           Script({kStart, kUpgrade, kClose, kStart, kUpgrade, kOk}),
                       Networks("0"));
    ASSERT_EQ(visit.code, 0) << visit.log;
    EXPECT_EQ(visit.prefs.value("coin", -1), 50);
    EXPECT_EQ(visit.prefs.value("life", -1), 120);
    EXPECT_EQ(CopiesInSlot(visit.scene), 1);
    EXPECT_TRUE(Shown(visit.scene, kPanel));
    EXPECT_FALSE(Shown(visit.scene, kPopup)) << "OK closes the popup";
    EXPECT_EQ(TextOf(visit.scene, kPrice), "200") << "the second purchase of the visit";

    // Runs on the preferences the first run left behind: coins and health carry over, but the
    // price step belongs to the running program and falls back to 100.
    Output next = Run("--headless --device-language 10 --seconds 0.8 --dump-prefs --dump-scene --script " +
                          Script({kStart}),
                      Networks("0"));
    ASSERT_EQ(next.code, 0) << next.log;
    EXPECT_EQ(TextOf(next.scene, kPrice), "100");
    EXPECT_EQ(TextOf(next.scene, kCoins), "50");
    EXPECT_EQ(next.prefs.value("life", -1), 120) << "bought health stays";
}

TEST_F(InfectionPanel, CloseHidesThePanelAndLeavesTheMenu) {
    Output run =
        Run("--headless --device-language 10 --seconds 1.2 --dump-scene --script " + Script({kStart, kClose}),
            Networks("0"));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.scene.value("scene", ""), "main");
    // Closing hides the copy and does not destroy it, so it is still counted in the slot while
    // Shown is false.
    EXPECT_EQ(CopiesInSlot(run.scene), 1);
    EXPECT_FALSE(Shown(run.scene, kPanel));
    EXPECT_TRUE(Shown(run.scene, "/Menu/Pattern/Cards/Infection"));
}

TEST_F(InfectionPanel, AFreshInstallShowsNoCoinsDayZeroAndStartsWithFullHealth) {
    Output run = Run("--headless --device-language 10 --seconds 0.8 --dump-prefs --dump-scene --script " +
                         Script({kStart}),
                     Networks("0"));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(TextOf(run.scene, kCoins), "0");
    EXPECT_EQ(TextOf(run.scene, kBest), "Level 0 ");
    EXPECT_EQ(TextOf(run.scene, kPrice), "100");
    // Compares the whole store: opening the panel saves the starting health, but neither "coin"
    // nor "day" is written just because it is displayed as zero.
    EXPECT_EQ(run.prefs, (nlohmann::json{{"language", 10}, {"life", 100}}));
}

// ready states what fillRate should lead to, and decides both the clicks made and the results
// expected.
struct Offer {
    const char* name;
    const char* fillRate;
    bool ready;
};

void PrintTo(const Offer& c, std::ostream* os) { *os << c.name; }

class InfectionPanelOffer : public InfectionPanelRun, public testing::WithParamInterface<Offer> {};

// Short of coins, the popup offers the video when one is ready; watching it pays 200 coins.
TEST_P(InfectionPanelOffer, PopupOffersTheVideoOnlyWhenOneIsReady) {
    const Offer& c = GetParam();
    // The first click comes at 0.6, later than the load delay of 0.2 set in Networks, so a video
    // can be ready when the panel opens.
    std::vector<std::pair<double, std::string>> clicks = {{0.6, kStart}, {0.9, kUpgrade}};
    // Without a video the popup's offer button is hidden, so there is nothing to click.
    if (c.ready) clicks.push_back({1.2, kPopupOffer});
    // --dump-scene shows the end: the popup, closed or not; the log and the prefs the watching.
    Output run = Run("--headless --device-language 10 --seconds 3.5 --dump-prefs --dump-scene --script " +
                         TimedScript(clicks),
                     Networks(c.fillRate));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    // With no video, coins are neither earned nor spent, so the key stays absent and -1 comes
    // back, although the panel shows "0".
    EXPECT_EQ(run.prefs.value("coin", -1), c.ready ? 200 : -1);
    EXPECT_EQ(TextOf(run.scene, kCoins), c.ready ? "200" : "0");
    // Checked in both directions: the closing message must be in the log after a video and must be
    // missing without one.
    EXPECT_EQ(run.log.find("HandleRewardBasedVideoClosed") != std::string::npos, c.ready) << run.log;
    EXPECT_EQ(TextOf(run.scene, kOffer + "/Text"), "+200");
    EXPECT_EQ(TextOf(run.scene, kPopupOffer + "/Text"), "+200");
    if (c.ready) {
        EXPECT_FALSE(Shown(run.scene, kPopup)) << "the offer closes the popup";
    } else {
        EXPECT_TRUE(Shown(run.scene, kPopup));
        // Both offer buttons are hidden, yet their "+200" texts are still in the dump and were
        // checked above.
        EXPECT_FALSE(Shown(run.scene, kPopupOffer));
        EXPECT_FALSE(Shown(run.scene, kOffer));
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, InfectionPanelOffer,
                         testing::Values(Offer{"AdvertReady", "1", true}, Offer{"NoAdvert", "0", false}),
                         [](const testing::TestParamInfo<Offer>& info) {
                             return std::string(info.param.name);
                         });

// No upgrade is pressed here, so the offer beside the coin count must appear without the popup.
TEST_F(InfectionPanel, TheOfferIsShownWhenAVideoIsReadyAsThePanelOpens) {
    Output run = Run(
        "--headless --device-language 10 --seconds 1 --dump-scene --script " + TimedScript({{0.6, kStart}}),
        Networks("1"));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(Shown(run.scene, kOffer));
}

// The level is picked by chance, so three fixed seeds make the runs repeatable. The test accepts
// any of the four scenes and does not ask that different seeds give different ones.
TEST_F(InfectionPanel, PlayNeedsNoCoinsAndOpensOneOfTheFourLevels) {
    for (const char* seed : {"1", "2", "3"}) {
        Output run = Run("--headless --device-language 10 --seconds 1.5 --seed " + std::string(seed) +
                             " --dump-scene --script " + Script({kStart, kPlay}),
                         Networks("0"));
        ASSERT_EQ(run.code, 0) << run.log;
        const std::string scene = run.scene.value("scene", "");
        EXPECT_TRUE(scene == "game0" || scene == "game1" || scene == "game2" || scene == "game3")
            << "seed " << seed << ": " << scene;
        // The log has to name the same scene as the dump, which ties the final state to an actual
        // load.
        EXPECT_NE(run.log.find("Loaded scene " + scene), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("Exception"), std::string::npos) << run.log;
    }
}

class InfectionPanelWording : public InfectionPanelRun, public testing::WithParamInterface<int> {};

// One purchase (its feedback written by the panel itself), then the popup with the video offer;
// every label reads a whole entry of the language.
TEST_P(InfectionPanelWording, EveryLabelReadsInTheLanguage) {
    const int language = GetParam();
    // 140 coins pay for one upgrade at 100, leaving the 40 expected below; the second press meets
    // a price of 200 and opens the popup. Day 7 feeds the best-result text.
    Seed({{"coin", 140}, {"day", 7}});
    Output run = Run("--headless --device-language " + std::to_string(language) +
                         " --seconds 1.6 --dump-scene --script " +
                         TimedScript({{0.6, kStart}, {0.9, kUpgrade}, {1.2, kUpgrade}}),
                     Networks("1"));
    ASSERT_EQ(run.code, 0) << run.log;
    const bool zh = language == 6;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/Card/Header/Title", zh ? "丧尸模式" : "Infection"},
        {"/Card/Stats/Best/Caption", zh ? "最佳成绩" : "Best"},
        {"/Card/Stats/Best/Value", zh ? "第7天" : "Level 7 "},
        {"/Card/Stats/Coins/Text", "40"},
        {"/Card/Upgrade/Gain", zh ? "生命+20" : "Hp+20"},
        {"/Card/Upgrade/Price/Text", "200"},
        {"/Card/Upgrade/btnUpgrade/Label", zh ? "升级" : "Up"},
        {"/Card/btnPlay/Label", zh ? "开始游戏" : "Start"},
        {"/noMoneyUI/Box/Header/Title", zh ? "游戏提示" : "Game Tips"},
        {"/noMoneyUI/Box/Message/Text", zh ? "金币不足" : "No coins"},
        {"/noMoneyUI/Box/Hint/Text", zh ? "成功感染人类" : "Successfully infect humans"},
        {"/noMoneyUI/Box/btnFreeCoin/Free", zh ? "免费" : "Free"},
        {"/noMoneyUI/Box/btnOk/Label", zh ? "明白了" : "OK"},
    };
    // The offer must be showing, as its "Free" wording is among the texts compared next.
    EXPECT_TRUE(Shown(run.scene, kPopupOffer));
    for (const auto& [path, text] : expected) EXPECT_EQ(TextOf(run.scene, kPanel + path), text) << path;
}

INSTANTIATE_TEST_SUITE_P(Languages, InfectionPanelWording, testing::Values(10, 6),
                         [](const testing::TestParamInfo<int>& info) {
                             // Test names cannot hold arbitrary text, so the language code is
                             // turned into a plain word.
                             return std::string(info.param == 6 ? "Chinese" : "English");
                         });

}  // namespace
