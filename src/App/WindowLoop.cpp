#include "App/WindowLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "Platform/Ads/AdOverlay.h"
#include "Platform/Ads/AdOverlayView.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/StopSignals.h"
#include "Platform/Core/World.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Window/Window.h"

namespace {
constexpr double kShotFrame = 1.0 / 60.0;

// GPU objects go before the context does.
void ReleaseGpu(World& world) {
    if (auto* rs = world.GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
    if (auto* ui = world.GetSubsystem<UISystem>()) ui->ReleaseGpu();
    if (auto* ad = world.GetSubsystem<AdOverlayView>()) ad->ReleaseGpu();
    Texture2D::ReleaseAllGpu();
}
}  // namespace

int RunWindowLoop(World& world, const WindowLoopOptions& o) {
    Window::Options wo;
    // A screenshot run steps fixed frames so the picture does not depend on the machine's speed.
    const bool shot = o.screenshot.has_value();
    wo.vsync = !shot;
    wo.width = o.width;
    wo.height = o.height;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(wo, &error);
    if (!window) {
        std::fprintf(stderr, "outbreak: %s\n", error.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    long long frame = 0;
    double gameElapsed = 0;
    int code = 0;
    while (!Application::quitRequested() && !StopSignals::received() && !window->closeRequested()) {
        auto now = Clock::now();
        double dt = shot ? kShotFrame : std::chrono::duration<double>(now - last).count();
        last = now;
        // Minimised: the clock stands (0 s frames) while events are still read.
        const bool minimised = window->minimised();
        world.Frame(minimised ? 0.0 : AdOverlay::PassFrame(dt));  // the clock stands behind an advert
        gameElapsed += minimised ? 0.0 : dt;
        ++frame;
        if (shot && gameElapsed >= o.screenshotAt - 1e-9) {
            if (!window->SaveScreenshot(*o.screenshot, &error)) {
                std::fprintf(stderr, "outbreak: %s\n", error.c_str());
                code = 1;
            }
            break;
        }
        window->Swap();
        double elapsed = shot ? gameElapsed : std::chrono::duration<double>(Clock::now() - start).count();
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds && elapsed >= *o.seconds - 1e-9) break;
        if (minimised) SDL_Delay(50);
    }
    ReleaseGpu(world);
    return code;
}
