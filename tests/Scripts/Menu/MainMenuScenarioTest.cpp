// The main menu as a player meets it, on the real scene file: settings remembered across a restart,
// the carousel stepped by its arrows, the Rescue card's scene load.
#include "Scripts/Menu/MenuRun.h"

namespace {

using MainMenu = MenuRun;

// Two runs share one data folder: the first changes sound and language, the second only opens the
// settings and must find both changes.
TEST_F(MainMenu, SettingsChosenOnAFreshInstallAreThereAfterARestart) {
    // An English device: the menu starts in English with the sound on.
    Output first = Run("--headless --device-language 10 --seconds 1.5 --dump-prefs --dump-scene --script " +
                       Script({"/Menu/TopBar/btnSetup", "/Menu/Setup/btnSoundOn", "/Menu/Setup/btnChinese"}));
    ASSERT_EQ(first.code, 0) << first.log;
    // Every button found its sound and nothing went wrong on the way.
    EXPECT_EQ(first.log.find("[error]"), std::string::npos) << first.log;
    // A volume of 1 means muted: pressing btnSoundOn turned the sound off. Comparing the whole
    // object also shows that nothing else was saved.
    EXPECT_EQ(first.prefs, (nlohmann::json{{"language", 6}, {"volume", 1}})) << first.prefs.dump();
    // The language switched at once: labels and buttons show Chinese before any restart.
    EXPECT_EQ(TextOf(first.scene, "/Menu/Setup/Box/Header/Title"), "系统设置");
    EXPECT_EQ(TextOf(first.scene, "/Menu/Pattern/Cards/Infection/Title"), "丧尸模式");

    // The device language is still 10, so the Chinese texts in this run can only come from the
    // saved choice.
    Output second = Run("--headless --device-language 10 --seconds 1 --dump-prefs --dump-scene --script " +
                        Script({"/Menu/TopBar/btnSetup"}));
    ASSERT_EQ(second.code, 0) << second.log;
    EXPECT_EQ(second.prefs, (nlohmann::json{{"language", 6}, {"volume", 1}}));
    const nlohmann::json& scene = second.scene;
    EXPECT_EQ(scene.value("scene", ""), "main");
    struct Expect {
        const char* path;
        bool shown;
    };
    // Each pair shows one button at a time: with the sound muted and Chinese chosen, btnSoundOff
    // and btnEnglish are the ones left.
    for (const Expect& e : {Expect{"/Menu/Setup", true}, Expect{"/Menu/Setup/btnSoundOn", false},
                            Expect{"/Menu/Setup/btnSoundOff", true}, Expect{"/Menu/Setup/btnEnglish", true},
                            Expect{"/Menu/Setup/btnChinese", false}, Expect{"/Menu/About", false}})
        EXPECT_EQ(Shown(scene, e.path), e.shown) << e.path;
    struct Label {
        const char* path;
        const char* text;
    };
    for (const Label& l :
         {Label{"/Menu/TopBar/btnSetup/Label", "系统设置"}, Label{"/Menu/TopBar/btnAbout/Label", "玩法说明"},
          Label{"/Menu/Setup/btnSoundOff/Label", "音效关闭"},
          Label{"/Menu/Setup/btnEnglish/Label", "English"},
          Label{"/Menu/Pattern/Cards/Infection/Title", "丧尸模式"},
          Label{"/Menu/Pattern/Cards/Infection/Subtitle", "成功感染人类"},
          Label{"/Menu/Pattern/Cards/Infection/btnStart/Label", "开始游戏"},
          Label{"/Menu/TopBar/Coins/Text", "0"}})
        EXPECT_EQ(TextOf(scene, l.path), l.text) << l.path;
}

// Device language 40 is saved as 6, the same code the btnChinese button stores. Two presses of the
// right arrow lead past Rescue to the locked Collision card, which is hidden at the start.
TEST_F(MainMenu, ChineseDeviceStartsInChineseAndOffersEnglish) {
    Output run = Run("--headless --device-language 40 --seconds 1.5 --dump-prefs --dump-scene --script " +
                     Script({"/Menu/Pattern/btnRight", "/Menu/Pattern/btnRight", "/Menu/TopBar/btnSetup"}));
    ASSERT_EQ(run.code, 0) << run.log;
    // No volume key is expected, because the sound button was not pressed.
    EXPECT_EQ(run.prefs, (nlohmann::json{{"language", 6}}));
    EXPECT_TRUE(Shown(run.scene, "/Menu/Setup/btnEnglish"));
    EXPECT_FALSE(Shown(run.scene, "/Menu/Setup/btnChinese"));
    EXPECT_TRUE(Shown(run.scene, "/Menu/Setup/btnSoundOn"));
    EXPECT_EQ(TextOf(run.scene, "/Menu/Setup/btnSoundOn/Label"), "音效打开");
    // The locked card, translated when it first shows; its texts read whole entries, not "未Unlock".
    ASSERT_TRUE(Shown(run.scene, "/Menu/Pattern/Cards/Collision"));
    EXPECT_EQ(TextOf(run.scene, "/Menu/Pattern/Cards/Collision/Title"), "碰撞模式");
    EXPECT_EQ(TextOf(run.scene, "/Menu/Pattern/Cards/Collision/Subtitle"), "60关后解锁");
    EXPECT_EQ(TextOf(run.scene, "/Menu/Pattern/Cards/Collision/btnLocked/Label"), "未解锁");
}

// The reverse direction: the card is first shown in Chinese and then switched while visible, so
// its labels must be translated back to English from text that had already been replaced.
TEST_F(MainMenu, LockedCardReadsProperlyInEnglishAfterSwitching) {
    Output run = Run("--headless --device-language 6 --seconds 2.4 --dump-scene --script " +
                     Script({"/Menu/Pattern/btnRight", "/Menu/Pattern/btnRight", "/Menu/TopBar/btnSetup",
                             "/Menu/Setup/btnEnglish", "/Menu/Setup/Box/btnClose"}));
    ASSERT_EQ(run.code, 0) << run.log;
    // Closing the settings must not undo the language chosen in them.
    EXPECT_FALSE(Shown(run.scene, "/Menu/Setup"));
    EXPECT_EQ(TextOf(run.scene, "/Menu/Pattern/Cards/Collision/Subtitle"), "Unlock after 60 levels");
    EXPECT_EQ(TextOf(run.scene, "/Menu/Pattern/Cards/Collision/btnLocked/Label"), "Lock");
    EXPECT_EQ(TextOf(run.scene, "/Menu/TopBar/btnSetup/Label"), "Setup");
}

// The order is Infection, Rescue, Collision. Three presses to the right stop at Collision and one
// to the left then gives Rescue, so the extra press must not be remembered; if the position ran
// past the end, Collision would still be showing.
TEST_F(MainMenu, ArrowsStepThroughTheCardsAndStopAtTheEnds) {
    struct Case {
        std::vector<std::string> clicks;
        const char* shown;
    };
    const std::string L = "/Menu/Pattern/btnLeft", R = "/Menu/Pattern/btnRight";
    for (const Case& c : {Case{{}, "Infection"}, Case{{L}, "Infection"}, Case{{R}, "Rescue"},
                          Case{{R, R, R}, "Collision"}, Case{{R, R, R, L}, "Rescue"}}) {
        // Each case starts the program afresh, so the carousel is back at its first card.
        Output run =
            Run("--headless --device-language 10 --seconds 1.5 --dump-scene --script " + Script(c.clicks));
        ASSERT_EQ(run.code, 0) << run.log;
        // Checks the three cards each time, so a card left visible beside the right one fails as
        // well.
        for (const char* card : {"Infection", "Rescue", "Collision"})
            EXPECT_EQ(Shown(run.scene, std::string("/Menu/Pattern/Cards/") + card),
                      std::string(card) == c.shown)
                << card << " after " << c.clicks.size() << " presses";
    }
}

// The expected result depends on whether the Train scene file is among the assets. In both cases
// the program must end with code 0, so a scene that cannot be loaded must not stop it.
TEST_F(MainMenu, RescueCardLoadsTrainOrStaysWithTheErrorLogged) {
    Output run = Run("--headless --device-language 10 --seconds 1.5 --dump-scene --script " +
                     Script({"/Menu/Pattern/btnRight", "/Menu/Pattern/Cards/Rescue/btnStart"}));
    ASSERT_EQ(run.code, 0) << run.log;
    // The path climbs two folders from the test fixtures to reach the assets folder.
    const bool trainExists = std::filesystem::exists(std::filesystem::path(OUTBREAK_TEST_FIXTURES) / ".." /
                                                     ".." / "assets" / "Scenes" / "Train.json");
    if (trainExists) {
        EXPECT_EQ(run.scene.value("scene", ""), "Train");
    } else {
        // A failed load has to leave the current scene and its card in place, with the scene's
        // name in the log.
        EXPECT_EQ(run.scene.value("scene", ""), "main");
        EXPECT_NE(run.log.find("Train"), std::string::npos) << run.log;
        EXPECT_TRUE(Shown(run.scene, "/Menu/Pattern/Cards/Rescue"));
    }
}

// Unlike the Rescue card's button, this one must not change the scene: "main" stays loaded, the
// Infection card stays shown and the log holds no exception.
TEST_F(MainMenu, InfectionStartWithoutItsPanelKeepsTheMenu) {
    Output run = Run("--headless --device-language 10 --seconds 1 --dump-scene --script " +
                     Script({"/Menu/Pattern/Cards/Infection/btnStart"}));
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_EQ(run.scene.value("scene", ""), "main");
    EXPECT_TRUE(Shown(run.scene, "/Menu/Pattern/Cards/Infection"));
    EXPECT_EQ(run.log.find("Exception"), std::string::npos) << run.log;
}

}  // namespace
