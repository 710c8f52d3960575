// The real main menu laid out on screens of several shapes: every button inside the screen and big
// enough for a thumb, the top bar's pieces apart from each other and from the cards, every label's
// text (in both languages) inside its box at a readable size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/ScreenRects.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextRasterizer.h"
#include "Platform/UI/UITestWorld.h"
#include "Scripts/Common/Language.h"
#include "Scripts/PatternUI.h"

namespace {

struct Screen_ {
    int width, height;
};

void PrintTo(const Screen_& s, std::ostream* os) { *os << s.width << "x" << s.height; }

std::string ScreenName(const testing::TestParamInfo<Screen_>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class MenuLayout : public testing::TestWithParam<Screen_> {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        PatternUI::Index = 0;  // a carousel of an earlier test may have moved on
        world_ = std::make_unique<UITestWorld>(GetParam().width, GetParam().height);
        std::vector<std::string> errors;
        auto text = Data::ReadFile(SceneFiles::PathOf("main"), nullptr);
        ASSERT_TRUE(text);
        ASSERT_TRUE(SceneFiles::LoadText(*text, "main.json", errors)) << testing::PrintToString(errors);
        world_->Step();
    }
    void TearDown() override {
        world_.reset();
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
    }
    GameObject& At(const std::string& path) {
        GameObject* g = GameObject::Find(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    Rect Screen(const std::string& path) { return At(path).GetComponent<RectTransform>()->screenRect(); }

    std::unique_ptr<UITestWorld> world_;
    std::filesystem::path previous_;
};

TEST_P(MenuLayout, ButtonsAreOnScreenAndBigEnoughToTouch) {
    const float w = float(GetParam().width), h = float(GetParam().height);
    // A fingertip is about 9 mm; on a 5 inch phone of this height that is h / 8.5 pixels, and never less
    // than 44.
    const float finger = std::max(44.0f, h / 8.5f * 0.6f);
    std::vector<Button*> buttons;
    CollectBelow(At("Menu").transform(), buttons);
    ASSERT_GE(buttons.size(), 12u);
    for (Button* b : buttons) {
        const Rect r = b->GetComponent<RectTransform>()->screenRect();
        const std::string path = b->transform().Path();
        EXPECT_TRUE(RectInside(r, {0, 0, w, h})) << path;
        EXPECT_GE(std::min(r.width, r.height), finger) << path;
    }
}

TEST_P(MenuLayout, TopBarPiecesStayApartAndClearOfTheCards) {
    const std::vector<std::string> bar = {"/Menu/TopBar/Logo", "/Menu/TopBar/Coins", "/Menu/TopBar/btnAbout",
                                          "/Menu/TopBar/btnSetup"};
    const std::vector<std::string> middle = {"/Menu/Pattern/Cards/Infection", "/Menu/Pattern/btnLeft",
                                             "/Menu/Pattern/btnRight"};
    for (size_t i = 0; i < bar.size(); ++i) {
        for (size_t j = i + 1; j < bar.size(); ++j)
            EXPECT_FALSE(RectsOverlap(Screen(bar[i]), Screen(bar[j]))) << bar[i] << " / " << bar[j];
        for (const auto& m : middle)
            EXPECT_FALSE(RectsOverlap(Screen(bar[i]), Screen(m))) << bar[i] << " / " << m;
    }
    // The free-coins button in its corner, clear of the cards and arrows.
    for (const auto& m : middle) EXPECT_FALSE(RectsOverlap(Screen("/Menu/RewardSlot"), Screen(m))) << m;
    // The arrows beside the card, not on it.
    EXPECT_FALSE(RectsOverlap(Screen("/Menu/Pattern/btnLeft"), Screen("/Menu/Pattern/Cards/Infection")));
    EXPECT_FALSE(RectsOverlap(Screen("/Menu/Pattern/btnRight"), Screen("/Menu/Pattern/Cards/Infection")));
}

TEST_P(MenuLayout, EveryLabelFitsItsBoxInBothLanguages) {
    if (!TextRasterizer::Instance().available()) GTEST_SKIP() << "no font on this machine";
    const float minPixels = 16;
    std::vector<Text*> texts;
    CollectBelow(At("Menu").transform(), texts);
    ASSERT_GE(texts.size(), 20u);
    for (const int language : {Language::Chinese, Language::English}) {
        PlayerPrefs::SetInt("language", language);
        for (Text* t : texts) {
            const std::string path = t->transform().Path();
            const Language* l = t->GetComponent<Language>();
            const Rect box = t->GetComponent<RectTransform>()->screenRect();
            TextStyle style = t->StyleAt(t->GetComponent<RectTransform>()->scaleFactor(), box);
            if (l)
                style.text =
                    Language::GetStr(t->text, l->AllMatch);  // the label as it reads in this language
            const Vector2 size = TextRasterizer::Instance().Measure(style);
            SCOPED_TRACE(path + " \"" + style.text + "\" in " + std::to_string(language));
            EXPECT_GE(float(style.pixelSize), minPixels);
            EXPECT_LE(size.x, box.width + 1);
            EXPECT_LE(size.y, box.height + 1) << "wrapped onto more lines than the box holds";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         testing::Values(Screen_{1280, 720}, Screen_{800, 600}, Screen_{1024, 768},
                                         Screen_{1920, 1080}, Screen_{2340, 1080}),
                         ScreenName);

}  // namespace
