#pragma once
// Screenshots of the real program's menu at 1280×720 (under a display, Xvfb in `make test`), each run
// from a fresh install, and where the menu's pieces sit in them, measured on the menu built from its
// files in an interface world of the same size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"
#include "Scripts/Menu/MenuFromFiles.h"
#include "Scripts/Menu/MenuRun.h"
#include "Scripts/Menu/ScreenshotPicture.h"

class MenuScreenshotRun : public MenuRun {
protected:
    void SetUp() override {
        MenuRun::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs these under Xvfb)";
        MenuFromFiles menu;
        ASSERT_TRUE(menu.loaded());
        Measure();
    }

    // Fills boxes_ from the menu built from its files.
    virtual void Measure() = 0;

    // Where a laid-out graphic sits in the screenshots, and the colour it draws in.
    static menu_pictures::Box BoxOf(const GameObject& g) {
        const Rect r = g.GetComponent<RectTransform>()->screenRect();
        return {int(r.x), int(720 - r.y - r.height), int(r.x + r.width), int(720 - r.y),
                g.GetComponent<Graphic>()->color};
    }

    // The menu in `language` after `args` (when to shoot, a script); `environment` as Run takes it.
    menu_pictures::Picture Shot(const std::string& name, int language, const std::string& args,
                                const std::string& environment = "") {
        const auto file =
            root_ / (name + "-" + std::to_string(language) + "-" + std::to_string(shots_++) + ".png");
        std::error_code ec;
        std::filesystem::remove_all(root_ / "data", ec);  // a fresh install each time: 0 coins
        // Under the sanitizers: the GL driver keeps memory it never frees; the headless scenarios check
        // the game's own leaks.
        Output run = Run(
            "--device-language " + std::to_string(language) + " --screenshot " + file.string() + " " + args,
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " + environment);
        EXPECT_EQ(run.code, 0) << run.log;
        menu_pictures::Picture p = menu_pictures::Read(file.string());
        EXPECT_EQ(p.width, 1280) << file;
        EXPECT_EQ(p.height, 720) << file;
        return p;
    }

    // The label at `path` is drawn in its box in both pictures and reads differently in them.
    void ExpectWordedInBoth(const menu_pictures::Picture& english, const menu_pictures::Picture& chinese,
                            const std::string& path) {
        const menu_pictures::Box& b = boxes_[path];
        EXPECT_GT(menu_pictures::InkShare(english, b), 0.012f) << path << " in English";
        EXPECT_GT(menu_pictures::InkShare(chinese, b), 0.012f) << path << " in Chinese";
        EXPECT_GT(menu_pictures::Difference(english, chinese, b), 0.02f)
            << path << " reads the same in both languages";
    }

    std::map<std::string, menu_pictures::Box> boxes_;
    int shots_ = 0;
};
