// Screenshots of the real menu in both languages (under a display, Xvfb in `make test`): every
// label checked is drawn in its box in its own colour, and what a label reads changes with the
// language while the rest of the card stays as it was.
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "Platform/Core/Application.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UITestWorld.h"
#include "Scripts/Menu/MenuRun.h"
#include "Scripts/Menu/ScreenshotPicture.h"
#include "Scripts/PatternUI.h"

namespace {

using namespace menu_pictures;

class MenuScreenshots : public MenuRun {
protected:
    void SetUp() override {
        MenuRun::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs these under Xvfb)";
        Boxes();
    }

    // Where the labels sit at 1280×720, from the scene file itself.
    void Boxes() {
        const auto previous = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        {
            PatternUI::Index = 0;  // a carousel of an earlier test may have moved on
            UITestWorld world(1280, 720);
            std::vector<std::string> errors;
            auto text = Data::ReadFile(SceneFiles::PathOf("main"), nullptr);
            ASSERT_TRUE(text && SceneFiles::LoadText(*text, "main.json", errors));
            for (const char* path :
                 {"/Menu/Pattern/Cards/Infection/Title", "/Menu/Pattern/Cards/Infection/Subtitle",
                  "/Menu/Pattern/Cards/Infection/btnStart/Label", "/Menu/TopBar/btnSetup/Label",
                  "/Menu/TopBar/btnAbout/Label", "/Menu/Setup/Box/Header/Title",
                  "/Menu/Setup/btnSoundOn/Label", "/Menu/Pattern/Cards/Infection/Band/Icon"}) {
                // Hidden panels too: found from the canvas down.
                Transform* t = GameObject::Find("Menu")->transform().Find(std::string(path).substr(6));
                ASSERT_NE(t, nullptr) << path;
                GameObject* g = &t->gameObject();
                const Rect r = g->GetComponent<RectTransform>()->screenRect();
                const Graphic* graphic = g->GetComponent<Graphic>();
                boxes_[path] = Box{int(r.x), int(720 - r.y - r.height), int(r.x + r.width), int(720 - r.y),
                                   graphic->color};
            }
        }
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous);
    }

    Picture Shot(int language, const std::vector<std::string>& clicks) {
        const auto file =
            root_ / ("menu-" + std::to_string(language) + "-" + std::to_string(shots_++) + ".png");
        std::error_code ec;
        std::filesystem::remove_all(root_ / "data", ec);  // a fresh install each time
        Output run = Run("--device-language " + std::to_string(language) + " --screenshot " + file.string() +
                             " --at 1.5 --seconds 2" + (clicks.empty() ? "" : " --script " + Script(clicks)),
                         // Under the sanitizers: the GL driver keeps memory it never frees; the
                         // headless scenarios check the game's own leaks.
                         "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        EXPECT_EQ(run.code, 0) << run.log;
        Picture p = Read(file.string());
        EXPECT_EQ(p.width, 1280) << file;
        EXPECT_EQ(p.height, 720) << file;
        return p;
    }

    std::map<std::string, Box> boxes_;
    int shots_ = 0;
};

TEST_F(MenuScreenshots, CardAndTopBarLabelsAreDrawnInEachLanguage) {
    const Picture english = Shot(10, {});
    const Picture chinese = Shot(6, {});
    ASSERT_FALSE(english.rgb.empty());
    ASSERT_FALSE(chinese.rgb.empty());
    for (const char* path : {"/Menu/Pattern/Cards/Infection/Title", "/Menu/Pattern/Cards/Infection/Subtitle",
                             "/Menu/Pattern/Cards/Infection/btnStart/Label", "/Menu/TopBar/btnSetup/Label",
                             "/Menu/TopBar/btnAbout/Label"}) {
        const Box& b = boxes_[path];
        EXPECT_GT(InkShare(english, b), 0.012f) << path << " in English";
        EXPECT_GT(InkShare(chinese, b), 0.012f) << path << " in Chinese";
        EXPECT_GT(Difference(english, chinese, b), 0.02f) << path << " reads the same in both languages";
    }
    // The card's picture has no words: it is the same in both.
    EXPECT_LT(Difference(english, chinese, boxes_["/Menu/Pattern/Cards/Infection/Band/Icon"]), 0.01f);
}

TEST_F(MenuScreenshots, SettingsPanelIsDrawnInEachLanguage) {
    const Picture english = Shot(10, {"/Menu/TopBar/btnSetup"});
    const Picture chinese = Shot(6, {"/Menu/TopBar/btnSetup"});
    ASSERT_FALSE(english.rgb.empty());
    ASSERT_FALSE(chinese.rgb.empty());
    for (const char* path : {"/Menu/Setup/Box/Header/Title", "/Menu/Setup/btnSoundOn/Label"}) {
        const Box& b = boxes_[path];
        EXPECT_GT(InkShare(english, b), 0.012f) << path << " in English";
        EXPECT_GT(InkShare(chinese, b), 0.012f) << path << " in Chinese";
        EXPECT_GT(Difference(english, chinese, b), 0.02f) << path;
    }
}

}  // namespace
