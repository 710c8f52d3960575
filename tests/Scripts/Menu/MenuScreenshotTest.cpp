// Screenshots of the real menu in both languages (under a display, Xvfb in `make test`): every
// label checked is drawn in its box in its own colour, and what a label reads changes with the
// language while the rest of the card stays as it was.
#include <string>
#include <vector>

#include "Scripts/Menu/MenuScreenshotRun.h"

namespace {

using namespace menu_pictures;

class MenuScreenshots : public MenuScreenshotRun {
protected:
    // Where the labels sit at 1280×720, from the scene file itself.
    void Measure() override {
        for (const char* path :
             {"/Menu/Pattern/Cards/Infection/Title", "/Menu/Pattern/Cards/Infection/Subtitle",
              "/Menu/Pattern/Cards/Infection/btnStart/Label", "/Menu/TopBar/btnSetup/Label",
              "/Menu/TopBar/btnAbout/Label", "/Menu/Setup/Box/Header/Title", "/Menu/Setup/btnSoundOn/Label",
              "/Menu/Pattern/Cards/Infection/Band/Icon"}) {
            // Hidden panels too: found from the canvas down.
            Transform* t = GameObject::Find("Menu")->transform().Find(std::string(path).substr(6));
            ASSERT_NE(t, nullptr) << path;
            boxes_[path] = BoxOf(t->gameObject());
        }
    }

    Picture Shot(int language, const std::vector<std::string>& clicks) {
        return MenuScreenshotRun::Shot(
            "menu", language, "--at 1.5 --seconds 2" + (clicks.empty() ? "" : " --script " + Script(clicks)));
    }
};

TEST_F(MenuScreenshots, CardAndTopBarLabelsAreDrawnInEachLanguage) {
    const Picture english = Shot(10, {});
    const Picture chinese = Shot(6, {});
    ASSERT_FALSE(english.rgb.empty());
    ASSERT_FALSE(chinese.rgb.empty());
    for (const char* path : {"/Menu/Pattern/Cards/Infection/Title", "/Menu/Pattern/Cards/Infection/Subtitle",
                             "/Menu/Pattern/Cards/Infection/btnStart/Label", "/Menu/TopBar/btnSetup/Label",
                             "/Menu/TopBar/btnAbout/Label"})
        ExpectWordedInBoth(english, chinese, path);
    // The card's picture has no words: it is the same in both.
    EXPECT_LT(Difference(english, chinese, boxes_["/Menu/Pattern/Cards/Infection/Band/Icon"]), 0.01f);
}

TEST_F(MenuScreenshots, SettingsPanelIsDrawnInEachLanguage) {
    const Picture english = Shot(10, {"/Menu/TopBar/btnSetup"});
    const Picture chinese = Shot(6, {"/Menu/TopBar/btnSetup"});
    ASSERT_FALSE(english.rgb.empty());
    ASSERT_FALSE(chinese.rgb.empty());
    for (const char* path : {"/Menu/Setup/Box/Header/Title", "/Menu/Setup/btnSoundOn/Label"})
        ExpectWordedInBoth(english, chinese, path);
}

}  // namespace
