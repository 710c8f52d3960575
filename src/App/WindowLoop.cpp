/*
 * Opens the game window and drives the world frame by frame until a stop, a limit or a screenshot.
 * OpenGameWindow settles size and place from the kept file and the options; RunWindowLoop shows
 * that window and, in each pass, picks a time step and runs the world between the replay's two
 * calls. On the way out it unhooks the script's window handler before it frees the GPU objects.
 */
#include "App/WindowLoop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "App/Replay.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Ads/AdOverlayView.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/StopSignals.h"
#include "Platform/Core/World.h"
#include "Platform/Input/InputScript.h"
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

// The placement file: {"x": 10, "y": 20, "width": 1280, "height": 720, "fullscreen": false}. Anything
// missing or malformed leaves the default.
void LoadPlacement(const std::filesystem::path& file, Window::Options& wo) {
    if (file.empty() || !std::filesystem::is_regular_file(file)) return;
    std::ifstream in(file);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("The window settings in " + file.string() +
                     " cannot be read; the window opens at its default");
        return;
    }
    auto number = [&j](const char* key) -> std::optional<int> {
        if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
        return j[key].get<int>();
    };
    auto w = number("width"), h = number("height");
    // The size is taken as a pair: a width without a height, or a zero in either, leaves both at
    // their defaults.
    if (w && h && *w > 0 && *h > 0) {
        wo.width = *w;
        wo.height = *h;
    }
    wo.x = number("x");
    wo.y = number("y");
    if (j.contains("fullscreen") && j["fullscreen"].is_boolean()) wo.fullscreen = j["fullscreen"].get<bool>();
}

void SavePlacement(const std::filesystem::path& file, const Window& window) {
    if (file.empty()) return;
    Window::Placement p = window.placement();
    nlohmann::json j = {
        {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename; a write error seen inside returns
        // first and leaves the old file in place.
        std::ofstream out(temp);
        out << j.dump(2) << "\n";
        if (!out) {
            Log::Warning("The window settings cannot be written to " + file.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) Log::Warning("The window settings cannot be written to " + file.string());
}
}  // namespace

std::unique_ptr<Window> OpenGameWindow(const WindowLoopOptions& o, std::string* error) {
    Window::Options wo;
    // A screenshot run steps fixed frames so the picture does not depend on the machine's speed.
    wo.vsync = !o.screenshot;
    wo.hidden = true;
    LoadPlacement(o.placementFile, wo);
    // Comes after LoadPlacement so that a given size wins, but only when both numbers are there;
    // the kept position and fullscreen flag still apply.
    if (o.width && o.height) {
        wo.width = *o.width;
        wo.height = *o.height;
    }
    return Window::Open(wo, error);
}

int RunWindowLoop(World& world, Window& windowRef, const WindowLoopOptions& o, Replay& replay) {
    Window* window = &windowRef;
    window->Show();
    const bool shot = o.screenshot.has_value();
    std::string error;
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    long long frame = 0;
    double gameElapsed = 0;
    int code = 0;
    // The handler holds a raw pointer to this window, so it is taken off again after the loop.
    InputScript::SetWindowHandler([window](const InputScript::Step& step) {
        if (step.fullscreen)
            window->SetFullscreen(*step.fullscreen);
        else
            window->Resize(int(step.size.x), int(step.size.y));
    });
    while (!Application::quitRequested() && !StopSignals::received() && !window->closeRequested() &&
           !replay.Ended(frame)) {
        auto now = Clock::now();
        double dt = shot ? kShotFrame : std::chrono::duration<double>(now - last).count();
        // Moved on in minimised passes too, so the time spent minimised does not arrive as one big
        // step afterwards.
        last = now;
        // Minimised: the clock stands (0 s frames) while events are still read.
        const bool minimised = window->minimised();
        // A recorded step wins over both the measured one and the minimised zero.
        dt = replay.FrameTime(frame, minimised ? 0.0 : dt);
        replay.BeforeFrame(dt);
        world.Frame(dt == 0 ? 0.0 : AdOverlay::PassFrame(dt));  // the clock stands behind an advert
        replay.AfterFrame(world);
        // Adds the step as it was before PassFrame, so time behind an advert counts towards the
        // screenshot.
        gameElapsed += dt;
        ++frame;
        // The small tolerance absorbs rounding: sixty steps of 1/60 may add up to just under 1.0
        // and would otherwise cost a 61st frame.
        if (shot && gameElapsed >= o.screenshotAt - 1e-9) {
            if (!window->SaveScreenshot(*o.screenshot, &error)) {
                std::fprintf(stderr, "outbreak: %s\n", error.c_str());
                code = 1;
            }
            break;
        }
        window->Swap();
        // A screenshot run measures the seconds limit in game time, a normal run in real time,
        // minimised spells included.
        double elapsed = shot ? gameElapsed : std::chrono::duration<double>(Clock::now() - start).count();
        if (o.frames && frame >= *o.frames) break;
        if (o.seconds && elapsed >= *o.seconds - 1e-9) break;
        // Keeps a minimised window to at most about 20 passes a second (1000 / 50).
        if (minimised) SDL_Delay(50);
    }
    InputScript::SetWindowHandler(nullptr);
    // A picture-taking run leaves the player's window as it was.
    if (!shot) SavePlacement(o.placementFile, *window);
    ReleaseGpu(world);
    return code;
}
