// The scene drawn at a share of the window and stretched over it, the interface over that at the
// window's own size: the screenshot of a frame (what the player sees) keeps an interface edge a hard
// one-pixel step while the 3D pass is at half size, and the scene beside an opaque panel shows no
// seam of what lies under the panel. Needs a display (make test gives it Xvfb).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/World.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Window/Window.h"
#include "Scripts/Menu/ScreenshotPicture.h"

namespace fs = std::filesystem;
using menu_pictures::Distance;
using menu_pictures::Picture;

namespace {

// Seen from 10 m: a green wall over the left half of the view (its edge at x = 640), a blue one
// behind filling the rest, a red sky nowhere to be seen; a white opaque panel of odd size (so its
// edges fall inside the half-size scene's texels) over the blue, at x 900…1101, y 269…420 from the top.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#ff0000"}]},
  {"name": "Back", "position": [0, 0, 5], "scale": [60, 40, 1],
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#2040c0", "unlit": true}}]},
  {"name": "Left", "position": [-15, 0, 0], "scale": [30, 40, 1],
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#20c040", "unlit": true}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [900, 300], "sizeDelta": [201, 151]},
      {"type": "Image", "color": "#ffffff"}]}]}]})";

const Color kWhite = Color::white();
constexpr int kPanelLeft = 900, kPanelRight = 1101, kPanelTop = 269, kPanelBottom = 420;

bool Near(Color a, Color b) { return Distance(a, b) < 0.05f; }
// The walls' colours as drawn, taken well inside each.
Color Green(const Picture& p) { return p.At(320, 100); }
Color Blue(const Picture& p) { return p.At(1200, 100); }

struct Frame {
    Picture picture;
    int sceneWidth = 0, sceneHeight = 0;
};

class RenderScaleRender : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
        Window::Options o;
        o.vsync = false;
        std::string error;
        window_ = Window::Open(o, &error);
        ASSERT_TRUE(window_) << error;
        ASSERT_EQ(window_->drawableWidth(), 1280);
        ASSERT_EQ(window_->drawableHeight(), 720);
        dir_ = fs::temp_directory_path() / ("outbreak-render-scale-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        RenderScale::SetCurrent(std::nullopt);
        Texture2D::ReleaseAllGpu();
        window_.reset();
        Screen::SetSize(1280, 720);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // The screenshot of the third frame of the scene at a fixed render scale.
    Frame Shot(float scale) {
        RenderScale::SetCurrent(RenderScale{false, scale});
        Frame f;
        {
            World world;
            EngineModules::InstallAll(world);
            world.headless = false;
            std::vector<std::string> errors;
            EXPECT_TRUE(SceneFiles::LoadText(kScene, "scale.json", errors))
                << (errors.empty() ? "" : errors[0]);
            for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
            const fs::path file = dir_ / ("scale-" + std::to_string(int(scale * 100)) + ".png");
            std::string error;
            EXPECT_TRUE(window_->SaveScreenshot(file.string(), &error)) << error;
            window_->Swap();
            f.picture = menu_pictures::Read(file.string());
            f.sceneWidth = RenderSystem::stats().sceneWidth;
            f.sceneHeight = RenderSystem::stats().sceneHeight;
            if (auto* rs = world.GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
            if (auto* ui = world.GetSubsystem<UISystem>()) ui->ReleaseGpu();
        }
        return f;
    }

    // Pixels of a row between x0 and x1 (exclusive) that are neither of the two colours: the blend
    // across an edge.
    static int Blended(const Picture& p, int y, int x0, int x1, Color a, Color b) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += !Near(p.At(x, y), a) && !Near(p.At(x, y), b);
        return n;
    }

    std::unique_ptr<Window> window_;
    fs::path dir_;
};

TEST_F(RenderScaleRender, TheScenePassIsDrawnAtTheChosenShareOfTheWindow) {
    const struct {
        float scale;
        int width, height;
    } cases[] = {{1.0f, 1280, 720}, {0.75f, 960, 540}, {0.5f, 640, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Frame f = Shot(c.scale);
        ASSERT_EQ(f.picture.width, 1280);
        ASSERT_EQ(f.picture.height, 720);
        EXPECT_EQ(f.sceneWidth, c.width);
        EXPECT_EQ(f.sceneHeight, c.height);
        // Stretched over the whole window: the walls reach its corners.
        EXPECT_TRUE(Near(f.picture.At(2, 2), Green(f.picture)));
        EXPECT_TRUE(Near(f.picture.At(1277, 717), Blue(f.picture)));
        EXPECT_GT(Distance(Green(f.picture), Blue(f.picture)), 0.5f);
    }
}

TEST_F(RenderScaleRender, AtHalfScaleTheSceneEdgeIsSoftAndTheInterfaceEdgeStaysHard) {
    Frame full = Shot(1.0f), half = Shot(0.5f);
    ASSERT_EQ(half.picture.width, 1280);
    for (int y : {100, 345, 600}) {
        SCOPED_TRACE(y);
        // The walls' edge: one hard step at full scale, a blend of at least two pixels at half.
        EXPECT_EQ(Blended(full.picture, y, 620, 660, Green(full.picture), Blue(full.picture)), 0);
        EXPECT_GE(Blended(half.picture, y, 620, 660, Green(half.picture), Blue(half.picture)), 2);
    }
    for (const Frame* f : {&full, &half}) {
        SCOPED_TRACE(f == &full ? "full scale" : "half scale");
        const Picture& p = f->picture;
        const Color kBlue = Blue(p);
        const int y = (kPanelTop + kPanelBottom) / 2, x = (kPanelLeft + kPanelRight) / 2;
        // The panel's edges, a pixel apart: blue outside, white inside, nothing between.
        EXPECT_TRUE(Near(p.At(kPanelLeft - 1, y), kBlue));
        EXPECT_TRUE(Near(p.At(kPanelLeft, y), kWhite));
        EXPECT_TRUE(Near(p.At(kPanelRight - 1, y), kWhite));
        EXPECT_TRUE(Near(p.At(kPanelRight, y), kBlue));
        EXPECT_TRUE(Near(p.At(x, kPanelTop - 1), kBlue));
        EXPECT_TRUE(Near(p.At(x, kPanelTop), kWhite));
        EXPECT_TRUE(Near(p.At(x, kPanelBottom - 1), kWhite));
        EXPECT_TRUE(Near(p.At(x, kPanelBottom), kBlue));
        // Around the panel the scene is all blue: the sky under the panel does not bleed out.
        EXPECT_EQ(Blended(p, y, kPanelLeft - 6, kPanelLeft, kBlue, kBlue), 0);
        EXPECT_EQ(Blended(p, y, kPanelRight, kPanelRight + 6, kBlue, kBlue), 0);
    }
}

}  // namespace
