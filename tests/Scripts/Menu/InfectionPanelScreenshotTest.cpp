// Screenshots of the Infection panel over the real menu in both languages (under a display, Xvfb in
// `make test`): each label checked is drawn in its box, what it reads changes with the language,
// and the pictures without words stay the same.
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Platform/Core/Application.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/UITestWorld.h"
#include "Scripts/Menu/MenuRun.h"
#include "Scripts/Menu/ScreenshotPicture.h"
#include "Scripts/PatternUI.h"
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

class InfectionPanelScreenshots : public MenuRun {
protected:
    void SetUp() override {
        MenuRun::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs these under Xvfb)";
        Boxes();
    }

    // Where the panel's pieces sit at 1280×720: the menu and the panel's copy built from the files.
    void Boxes() {
        const auto previous = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        {
            PatternUI::Index = 0;
            UITestWorld world(1280, 720);
            std::vector<std::string> errors;
            auto text = Data::ReadFile(SceneFiles::PathOf("main"), nullptr);
            ASSERT_TRUE(text && SceneFiles::LoadText(*text, "main.json", errors));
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
                GameObject* g = &t->gameObject();
                const Rect r = g->GetComponent<RectTransform>()->screenRect();
                boxes_[path] = Box{int(r.x), int(720 - r.y - r.height), int(r.x + r.width), int(720 - r.y),
                                   g->GetComponent<Graphic>()->color};
            }
        }
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous);
    }

    Picture Shot(int language, const std::vector<std::string>& clicks) {
        const auto file =
            root_ / ("panel-" + std::to_string(language) + "-" + std::to_string(shots_++) + ".png");
        std::error_code ec;
        std::filesystem::remove_all(root_ / "data", ec);  // a fresh install each time: 0 coins
        Output run = Run("--device-language " + std::to_string(language) + " --screenshot " + file.string() +
                             " --at 1.6 --seconds 2 --script " + Script(clicks),
                         // the GL driver keeps memory it never frees; the headless scenarios check ours
                         "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 XDG_CONFIG_HOME=" +
                             (root_ / "config").string() + " OUTBREAK_AD_FILL_RATE=0");
        EXPECT_EQ(run.code, 0) << run.log;
        Picture p = Read(file.string());
        EXPECT_EQ(p.width, 1280) << file;
        EXPECT_EQ(p.height, 720) << file;
        return p;
    }

    std::map<std::string, Box> boxes_;
    int shots_ = 0;
};

TEST_F(InfectionPanelScreenshots, PanelLabelsAreDrawnInEachLanguage) {
    const std::vector<std::string> open = {"/Menu/Pattern/Cards/Infection/btnStart"};
    const Picture menu = Shot(10, {});
    const Picture english = Shot(10, open);
    const Picture chinese = Shot(6, open);
    ASSERT_FALSE(menu.rgb.empty());
    ASSERT_FALSE(english.rgb.empty());
    ASSERT_FALSE(chinese.rgb.empty());
    for (const char* path : kWorded) {
        const Box& b = boxes_[path];
        EXPECT_GT(InkShare(english, b), 0.012f) << path << " in English";
        EXPECT_GT(InkShare(chinese, b), 0.012f) << path << " in Chinese";
        EXPECT_GT(Difference(english, chinese, b), 0.02f) << path << " reads the same in both languages";
    }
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
    for (const char* path : kPopupWorded) {
        const Box& b = boxes_[path];
        EXPECT_GT(InkShare(english, b), 0.012f) << path << " in English";
        EXPECT_GT(InkShare(chinese, b), 0.012f) << path << " in Chinese";
        EXPECT_GT(Difference(english, chinese, b), 0.02f) << path;
    }
}

}  // namespace
