// Screenshots of the Infection panel over the real menu in both languages (under a display, Xvfb in
// `make test`): each label checked is drawn in its box, what it reads changes with the language,
// and the pictures without words stay the same.
#include <iterator>
#include <string>
#include <vector>

#include "Scripts/Menu/MenuScreenshotRun.h"
#include "Scripts/TemplateSlot.h"

namespace {

using namespace menu_pictures;

const std::string kPanel = "/Menu/InfectionPanelSlot/InfectionPanel";

// Labels whose wording follows the language, and pictures that have none.
const char* const kWorded[] = {"/Card/Header/Title", "/Card/Stats/Best/Caption", "/Card/Upgrade/Gain",
                               "/Card/Upgrade/btnUpgrade/Label", "/Card/btnPlay/Label"};
const char* const kPopupWorded[] = {"/noMoneyUI/Box/Header/Title", "/noMoneyUI/Box/Message/Text",
                                    "/noMoneyUI/Box/btnOk/Label"};
const char* const kPictures[] = {"/Card/Upgrade/Badge/Heart", "/Card/Header/Badge/Icon",
                                 "/Card/Stats/Coins/Icon"};

class InfectionPanelScreenshots : public MenuScreenshotRun {
protected:
    // Where the panel's pieces sit at 1280×720: the menu and the panel's copy built from the files.
    void Measure() override {
        Transform* slot = GameObject::Find("Menu")->transform().Find("InfectionPanelSlot");
        ASSERT_NE(slot, nullptr);
        slot->gameObject().GetComponent<TemplateSlot>()->Open();
        ASSERT_NE(slot->Find("InfectionPanel"), nullptr);
        std::vector<const char*> paths(std::begin(kWorded), std::end(kWorded));
        paths.insert(paths.end(), std::begin(kPopupWorded), std::end(kPopupWorded));
        paths.insert(paths.end(), std::begin(kPictures), std::end(kPictures));
        for (const char* path : paths) {
            Transform* t = slot->Find(std::string("InfectionPanel") + path);
            ASSERT_NE(t, nullptr) << path;
            boxes_[path] = BoxOf(t->gameObject());
        }
    }

    Picture Shot(int language, const std::vector<std::string>& clicks) {
        return MenuScreenshotRun::Shot(
            "panel", language, "--at 1.6 --seconds 2 --script " + Script(clicks),
            "XDG_CONFIG_HOME=" + (root_ / "config").string() + " OUTBREAK_AD_FILL_RATE=0");
    }
};

TEST_F(InfectionPanelScreenshots, PanelLabelsAreDrawnInEachLanguage) {
    const std::vector<std::string> open = {"/Menu/Pattern/Cards/Infection/btnStart"};
    const Picture menu = Shot(10, {});
    const Picture english = Shot(10, open);
    const Picture chinese = Shot(6, open);
    ASSERT_FALSE(menu.rgb.empty());
    ASSERT_FALSE(english.rgb.empty());
    ASSERT_FALSE(chinese.rgb.empty());
    for (const char* path : kWorded) ExpectWordedInBoth(english, chinese, path);
    for (const char* path : kPictures) {
        EXPECT_GT(Difference(menu, english, boxes_[path]), 0.1f) << path << " is not drawn over the menu";
        EXPECT_LT(Difference(english, chinese, boxes_[path]), 0.01f) << path;
    }
}

TEST_F(InfectionPanelScreenshots, NotEnoughCoinsPopupIsDrawnOverThePanelInEachLanguage) {
    const std::vector<std::string> shortOfCoins = {"/Menu/Pattern/Cards/Infection/btnStart",
                                                   kPanel + "/Card/Upgrade/btnUpgrade"};
    const Picture english = Shot(10, shortOfCoins);
    const Picture chinese = Shot(6, shortOfCoins);
    ASSERT_FALSE(english.rgb.empty());
    ASSERT_FALSE(chinese.rgb.empty());
    for (const char* path : kPopupWorded) ExpectWordedInBoth(english, chinese, path);
}

}  // namespace
