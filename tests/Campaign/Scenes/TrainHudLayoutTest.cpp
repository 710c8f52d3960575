// The Train stage's heads-up display and panels laid out on screens of several shapes: every button on
// screen and big enough for a thumb, the counters, the progress bar and the pause button apart, each
// panel's card on screen with its buttons on it, every label inside its box in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Campaign/Scenes/TrainSceneFixture.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/ScreenRects.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextRasterizer.h"
#include "Platform/UI/UITestWorld.h"
#include "Scripts/Common/Language.h"

namespace {

// One screen size in pixels, the parameter each layout test runs with.
struct Shape {
    int width, height;
};

// GoogleTest finds this overload by argument type, so a failure names the screen as 1280x720
// instead of dumping the struct's bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Borrows At and ResetStatics from the fixture but builds its own UITestWorld, because the world
// has to have the size of the screen under test. The fixture's world_ stays null here, so Load,
// which dereferences it, must not be called from these tests.
class TrainHudLayout : public testing::TestWithParam<Shape>, protected TrainSceneFixture {
protected:
    void SetUp() override {
        // Saved before anything can fail: GoogleTest still runs TearDown after a failed assertion
        // in SetUp, and TearDown puts this path back.
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        ui_ = std::make_unique<UITestWorld>(GetParam().width, GetParam().height);
        ResetStatics();
        std::vector<std::string> errors;
        // PathOf and the read come after the asset path is set, since the scene is taken from the
        // source assets.
        auto text = Data::ReadFile(SceneFiles::PathOf("Train"), nullptr);
        ASSERT_TRUE(text);
        ASSERT_TRUE(SceneFiles::LoadText(*text, "Train.json", errors)) << testing::PrintToString(errors);
        // One frame runs before anything is measured, so the tests see the stage as its behaviours
        // leave it after starting.
        ui_->Step();
    }
    void TearDown() override {
        // The statics are cleared while the world still exists, so none is left pointing at an
        // object that the next line destroys.
        ResetStatics();
        ui_.reset();
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
    }

    // A wrong path records a failure and yields an empty Rect, so the test carries on to the
    // remaining paths. The object named must carry a RectTransform.
    Rect Screen(const std::string& path) {
        GameObject* g = At(path);
        EXPECT_NE(g, nullptr) << path;
        return g ? g->GetComponent<RectTransform>()->screenRect() : Rect{};
    }
    Rect Whole() const { return Rect{0, 0, float(GetParam().width), float(GetParam().height)}; }

    std::unique_ptr<UITestWorld> ui_;
    std::filesystem::path previous_;
};

TEST_P(TrainHudLayout, ButtonsAreOnScreenAndBigEnoughToTouch) {
    // The limit grows with the screen height but never drops below 44 pixels: 720 gives 720 / 8.5
    // * 0.6, about 50.8, while 600 gives about 42.4 and is raised to 44.
    const float finger = std::max(44.0f, float(GetParam().height) / 8.5f * 0.6f);
    std::vector<Button*> buttons;
    CollectBelow(At("/Canvas")->transform(), buttons);
    // Keeps the loop from passing on an empty or shortened list; the scene tests name eight
    // buttons under the canvas.
    ASSERT_GE(buttons.size(), 8u);
    for (Button* b : buttons) {
        const Rect r = b->GetComponent<RectTransform>()->screenRect();
        const std::string path = b->transform().Path();
        EXPECT_TRUE(RectInside(r, Whole())) << path;
        // The shorter side is compared, so a long, thin button fails however wide it is.
        EXPECT_GE(std::min(r.width, r.height), finger) << path;
    }
}

TEST_P(TrainHudLayout, TheDisplaysPiecesStayApart) {
    const std::vector<std::string> top = {"/Canvas/Main/money", "/Canvas/Main/people",
                                          "/Canvas/Main/Progress", "/Canvas/Main/btnPause"};
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_TRUE(RectInside(Screen(top[i]), Whole())) << top[i];
        // Starting at i + 1 compares each pair once and never a piece with itself: four pieces
        // make six pairs.
        for (size_t j = i + 1; j < top.size(); ++j)
            EXPECT_FALSE(RectsOverlap(Screen(top[i]), Screen(top[j]))) << top[i] << " / " << top[j];
        EXPECT_FALSE(RectsOverlap(Screen(top[i]), Screen("/Canvas/Main/btnPull"))) << top[i];
    }
    // The reminder starts hidden, but At finds hidden objects too, so its rectangle can be
    // measured without showing it.
    EXPECT_FALSE(RectsOverlap(Screen("/Canvas/Main/tip_B"), Screen("/Canvas/Main/btnPull")))
        << "the reminder over the switch";
    EXPECT_TRUE(RectInside(Screen("/Canvas/Main/tip_B"), Whole()));
    EXPECT_TRUE(RectInside(Screen("/Canvas/Main/btnPull"), Whole()));
}

TEST_P(TrainHudLayout, EachPanelsCardIsOnScreenWithItsButtonsOnIt) {
    // A card and the buttons that must lie on it. The buttons are siblings of the card rather than
    // its children, so moving or resizing the card does not carry them along.
    struct Panel {
        std::string card;
        std::vector<std::string> buttons;
    };
    const std::vector<Panel> panels = {
        {"/Canvas/Main/game_tips/Card", {"/Canvas/Main/game_tips/btnGO"}},
        {"/Canvas/GameWin/Card", {"/Canvas/GameWin/btnAgain"}},
        {"/Canvas/Gameover/Card", {"/Canvas/Gameover/btnAgain"}},
        {"/Canvas/Pause/Card",
         {"/Canvas/Pause/btnContinue", "/Canvas/Pause/btnRestart", "/Canvas/Pause/btnLanguage"}},
    };
    for (const Panel& p : panels) {
        const Rect card = Screen(p.card);
        EXPECT_TRUE(RectInside(card, Whole())) << p.card;
        for (const auto& b : p.buttons) EXPECT_TRUE(RectInside(Screen(b), card)) << b;
        // This matters for the pause panel, whose three buttons make three pairs; the panels with
        // one button have nothing to compare.
        for (size_t i = 0; i < p.buttons.size(); ++i)
            for (size_t j = i + 1; j < p.buttons.size(); ++j)
                EXPECT_FALSE(RectsOverlap(Screen(p.buttons[i]), Screen(p.buttons[j]))) << p.buttons[i];
    }
    for (const char* label : {"/Canvas/GameWin/Coin", "/Canvas/GameWin/PeopleCoin"})
        EXPECT_TRUE(RectInside(Screen(label), Screen("/Canvas/GameWin/Card"))) << label;
}

TEST_P(TrainHudLayout, EveryLabelFitsItsBoxInBothLanguages) {
    // The sizes below come from rasterizer measurements, which need a font, so the test is skipped
    // rather than failed without one.
    if (!TextRasterizer::Instance().available()) GTEST_SKIP() << "no font on this machine";
    std::vector<Text*> texts;
    CollectBelow(At("/Canvas")->transform(), texts);
    ASSERT_GE(texts.size(), 15u);
    for (const int language : {Language::Chinese, Language::English}) {
        PlayerPrefs::SetInt("language", language);
        // No frame is stepped between the two languages, so each label's string is worked out here
        // instead of being read back from an updated scene.
        for (Text* t : texts) {
            const Language* l = t->GetComponent<Language>();
            const Rect box = t->GetComponent<RectTransform>()->screenRect();
            TextStyle style = t->StyleAt(t->GetComponent<RectTransform>()->scaleFactor(), box);
            // A text without a Language component keeps its own string and is measured the same in
            // both passes.
            if (l) style.text = Language::GetStr(t->text, l->AllMatch);
            const Vector2 size = TextRasterizer::Instance().Measure(style);
            SCOPED_TRACE(t->transform().Path() + " \"" + style.text + "\" in " + std::to_string(language));
            EXPECT_GE(float(style.pixelSize), 16);
            // One pixel of slack absorbs rounding: in a box 200 wide, a label measuring 200.6
            // passes and one measuring 201.5 fails.
            EXPECT_LE(size.x, box.width + 1);
            EXPECT_LE(size.y, box.height + 1) << "wrapped onto more lines than the box holds";
        }
    }
}

// The shapes run from 4:3 (800x600, 1024x768) through 16:9 to a long phone screen of 2340x1080,
// about 2.17 to 1.
INSTANTIATE_TEST_SUITE_P(Screens, TrainHudLayout,
                         testing::Values(Shape{1280, 720}, Shape{800, 600}, Shape{1024, 768},
                                         Shape{1920, 1080}, Shape{2340, 1080}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, which width, x and height give for
                             // distinct sizes.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
