// A kept layout in drawn frames: a panel moved or recoloured by a direct write to its fields is drawn
// where and as it now is on the next frame, and the scene is drawn again where the panel's opaque area
// was. Needs a display (make test gives it Xvfb).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/World.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Window/Window.h"
#include "Scripts/Menu/ScreenshotPicture.h"

namespace fs = std::filesystem;
using menu_pictures::Distance;
using menu_pictures::Picture;

namespace {

// A blue wall fills the view; a white opaque panel 200×150 at (100, 100) from the lower left.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#ff0000"}]},
  {"name": "Back", "position": [0, 0, 5], "scale": [60, 40, 1],
   "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#2040c0", "unlit": true}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 150]},
      {"type": "Image", "color": "#ffffff"}]}]}]})";

// Panel centres in the picture (rows from the top).
const int kHomeX = 200, kHomeY = 720 - 175;
const int kMovedX = 800, kMovedY = 720 - 375;

bool Near(Color a, Color b) { return Distance(a, b) < 0.05f; }

class LayoutReuseRender : public testing::Test {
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
        RenderScale::SetCurrent(RenderScale{false, 1.0f});
        dir_ = fs::temp_directory_path() / ("outbreak-layout-reuse-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        world_ = std::make_unique<World>();
        EngineModules::InstallAll(*world_);
        world_->headless = false;
        std::vector<std::string> errors;
        ASSERT_TRUE(SceneFiles::LoadText(kScene, "layout.json", errors)) << (errors.empty() ? "" : errors[0]);
        panel_ = GameObject::Find("Canvas/Panel");
        ASSERT_NE(panel_, nullptr);
    }
    void TearDown() override {
        if (world_) {
            if (auto* rs = world_->GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
            if (auto* ui = world_->GetSubsystem<UISystem>()) ui->ReleaseGpu();
        }
        world_.reset();
        RenderScale::SetCurrent(std::nullopt);
        Texture2D::ReleaseAllGpu();
        window_.reset();
        Screen::SetSize(1280, 720);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // One more frame, as the player sees it.
    Picture Shot() {
        world_->Frame(1.0 / 60.0);
        const fs::path file = dir_ / ("shot" + std::to_string(shots_++) + ".png");
        std::string error;
        EXPECT_TRUE(window_->SaveScreenshot(file.string(), &error)) << error;
        window_->Swap();
        return menu_pictures::Read(file.string());
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    GameObject* panel_ = nullptr;
    fs::path dir_;
    int shots_ = 0;
};

TEST_F(LayoutReuseRender, AMovedAndRecolouredPanelIsDrawnAsItNowIs) {
    UISystem* ui = world_->GetSubsystem<UISystem>();
    ASSERT_NE(ui, nullptr);
    Shot();
    const Picture home = Shot();
    ASSERT_EQ(home.width, 1280);
    const Color blue = home.At(1200, 100);
    ASSERT_TRUE(Near(home.At(kHomeX, kHomeY), Color::white()));
    const long long layouts = ui->layoutCount();
    EXPECT_EQ(Shot().width, 1280);
    EXPECT_EQ(ui->layoutCount(), layouts) << "an unchanged drawn frame lays out again";

    panel_->GetComponent<RectTransform>()->anchoredPosition = {700, 300};
    const Picture moved = Shot();
    EXPECT_TRUE(Near(moved.At(kMovedX, kMovedY), Color::white()));
    // The wall is drawn again where the panel covered it.
    EXPECT_TRUE(Near(moved.At(kHomeX, kHomeY), blue));

    panel_->GetComponent<Image>()->color = Color(0, 0, 0, 1);
    const Picture dark = Shot();
    EXPECT_TRUE(Near(dark.At(kMovedX, kMovedY), Color(0, 0, 0, 1)));
    EXPECT_TRUE(Near(dark.At(kHomeX, kHomeY), blue));
}

}  // namespace
