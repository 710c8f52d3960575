#include "App/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "App/CommandLine.h"
#include "App/SceneDump.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/World.h"
#include "Platform/Storage/DataDir.h"
#include "Platform/Storage/DeviceLanguage.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

fs::path DefaultAssets() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (fs::is_directory(dir / "assets" / "Scenes")) return dir / "assets";
    }
    return fs::path(OUTBREAK_SOURCE_ASSETS);
}

std::string StartScene(const Options& o) { return o.scene.value_or("main"); }

struct Limits {
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool Reached(long long frame, double elapsed) const {
        if (frames && frame >= *frames) return true;
        if (seconds && elapsed >= *seconds - 1e-9) return true;
        return false;
    }
};

void RunHeadless(World& world, const Limits& limits) {
    long long frame = 0;
    while (!Application::quitRequested()) {
        if (limits.Reached(frame, double(frame) * kHeadlessFrame)) break;
        world.Frame(AdOverlay::PassFrame(kHeadlessFrame));  // no game time passes behind an advert
        ++frame;
    }
}

// The window until the renderer module takes over the drawing: it shows a cleared surface.
int RunWindowed(World& world, const Limits& limits) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "outbreak: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Outbreak Express", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                          720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "outbreak: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    long long frame = 0;
    bool running = true;
    while (running && !Application::quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_F11 ||
                                          (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
        }
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        bool minimised = SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED;
        world.Frame(AdOverlay::PassFrame(minimised ? 0.0 : dt));  // no game time passes behind an advert
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 24, 28, 36));
            SDL_UpdateWindowSurface(window);
        }
        ++frame;
        if (limits.Reached(frame, std::chrono::duration<double>(now - start).count())) break;
        SDL_Delay(minimised ? 50 : 1);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "outbreak: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    DataDirResult data = ResolveDataDir(o.dataDir);
    if (!data.error.empty()) {
        std::fprintf(stderr, "outbreak: %s\n", data.error.c_str());
        return 1;
    }
    Application::SetDataPath(data.path);
    Log::OpenFile((data.path / "logs" / "outbreak.log").string());
    if (o.logFile) Log::OpenFile(*o.logFile);

    fs::path assets = o.assets ? fs::path(*o.assets) : DefaultAssets();
    if (!fs::is_directory(assets)) {
        std::fprintf(stderr, "outbreak: the assets folder %s does not exist\n", assets.string().c_str());
        return 1;
    }
    Application::SetAssetsPath(fs::absolute(assets));
    Application::SetHeadless(o.headless);
    Application::SetDevMode(o.dev);
    Application::SetSystemLanguage(o.deviceLanguage ? *o.deviceLanguage : DetectDeviceLanguage());
    if (o.seed) Random::InitState(*o.seed);

    PlayerPrefs::Open(data.path / "prefs.sqlite3");

    int code = 0;
    {
        World world;
        world.headless = o.headless;
        EngineModules::InstallAll(world);

        std::string scene = StartScene(o);
        if (SceneManager::Exists(scene)) {
            if (!SceneManager::LoadNow(world, scene)) code = 1;
        } else if (o.scene) {
            std::fprintf(stderr, "outbreak: no scene named \"%s\"\n", scene.c_str());
            code = 1;
        } else {
            Log::Warning("no scene named \"" + scene + "\"; running an empty world");
        }

        if (code == 0) {
            Limits limits{o.frames, o.seconds};
            if (o.headless) RunHeadless(world, limits);
            else code = RunWindowed(world, limits);
        }
        if (o.dumpScene) std::cout << DumpScene(world).dump(2) << std::endl;
    }
    if (o.dumpPrefs) std::cout << DumpPrefs().dump(2) << std::endl;
    PlayerPrefs::Close();
    Log::CloseFiles();
    return code;
}
