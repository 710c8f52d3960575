#include "App/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "App/Autoplay.h"
#include "App/CommandLine.h"
#include "App/SceneDump.h"
#include "App/WindowLoop.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/World.h"
#include "Platform/Data/AssetCheck.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Input/InputScript.h"
#include "Platform/Navigation/NavigationDebug.h"
#include "Platform/Physics/PhysicsDebug.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/RenderSystem.h"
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
            if (fs::is_regular_file(dir / "assets" / "README.md")) return dir / "assets";
    }
    return fs::path(OUTBREAK_SOURCE_ASSETS);
}

// --scene, else the first scene of assets/build.json, else "main".
std::string StartScene(const Options& o) {
    if (o.scene) return *o.scene;
    auto scenes = SceneFiles::BuildList();
    return scenes.empty() ? "main" : scenes.front();
}

// A start scene whose file has problems falls back to "main"; 1 when nothing can be loaded.
int LoadStartScene(World& world, const Options& o) {
    std::string scene = StartScene(o);
    if (!SceneManager::Exists(scene)) {
        if (o.scene) {
            std::fprintf(stderr, "outbreak: no scene named \"%s\"\n", scene.c_str());
            return 1;
        }
        Log::Warning("no scene named \"" + scene + "\"; running an empty world");
        return 0;
    }
    if (SceneManager::LoadNow(world, scene)) return 0;
    if (scene != "main" && SceneManager::Exists("main")) {
        Log::Error("Scene \"" + scene + "\" cannot be loaded; starting in \"main\"");
        if (SceneManager::LoadNow(world, "main")) return 0;
    }
    std::fprintf(stderr, "outbreak: the scene \"%s\" cannot be loaded (see the errors above)\n", scene.c_str());
    return 1;
}

// --check-assets: every problem on its own line, then a summary; 0 when there is none.
int RunAssetCheck(const fs::path& assets) {
    AssetReport report = CheckAssets(assets);
    for (const auto& p : report.problems) std::printf("%s\n", p.c_str());
    std::printf("%s: %d scenes, %d templates, %zu problems\n", assets.string().c_str(), report.scenes,
                report.templates, report.problems.size());
    return report.problems.empty() ? 0 : 1;
}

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

// The window and its loop live in WindowLoop.cpp.
int RunWindowed(World& world, const Limits& limits, const Options& o) {
    WindowLoopOptions wl;
    wl.frames = limits.frames;
    wl.seconds = limits.seconds;
    wl.screenshot = o.screenshot;
    wl.screenshotAt = o.screenshotAt.value_or(1.0);
    wl.width = o.windowWidth.value_or(wl.width);
    wl.height = o.windowHeight.value_or(wl.height);
    // The command line's over the settings file's; read before the first frame so a bad value is
    // reported at the start.
    RenderScale::SetCurrent(o.renderScale ? RenderScale::Parse(*o.renderScale) : RenderScale::Load());
    return RunWindowLoop(world, wl);
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "outbreak: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.screenshot && o.headless) {
        std::fprintf(stderr, "outbreak: --screenshot needs a window (leave out --headless; use xvfb-run without a display)\n");
        return 2;
    }
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    if (o.checkAssets) {
        fs::path assets = o.assets ? fs::path(*o.assets) : DefaultAssets();
        if (!fs::is_directory(assets)) {
            std::fprintf(stderr, "outbreak: the assets folder %s does not exist\n", assets.string().c_str());
            return 1;
        }
        return RunAssetCheck(fs::absolute(assets));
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
    Autoplay::Enable(o.autoplay);
    Autoplay::StopAfterDays(o.autoplayDays);
    Autoplay::SetMode(o.autoplayRescue ? Autoplay::Mode::Rescue : Autoplay::Mode::Infection);
    Application::SetSystemLanguage(o.deviceLanguage ? *o.deviceLanguage : DetectDeviceLanguage());
    if (o.seed) Random::InitState(*o.seed);

    if (o.script) {
        InputScript script;
        std::string why;
        if (!script.LoadFile(*o.script, &why)) {
            std::fprintf(stderr, "outbreak: %s\n", why.c_str());
            return 2;
        }
        InputScript::SetProgramScript(std::move(script));
    }

    PlayerPrefs::Open(data.path / "prefs.sqlite3");

    int code = 0;
    {
        World world;
        world.headless = o.headless;
        world.skipDrawingOnlyWork = o.headless;
        EngineModules::InstallAll(world);
        PhysicsDebug::SetEnabled(o.debugDraw);
        // F2 / --debug-draw: collider outlines and the navigation mesh over the scene.
        RenderSystem::SetDebugLineSource([&world](std::vector<DebugLine>& out) {
            if (!PhysicsDebug::enabled()) return;
            out = PhysicsDebug::ColliderLines(world);
            std::vector<DebugLine> nav = NavigationDebug::NavMeshLines(world);
            out.insert(out.end(), nav.begin(), nav.end());
        });

        code = LoadStartScene(world, o);

        if (code == 0) {
            Limits limits{o.frames, o.seconds};
            if (o.headless) RunHeadless(world, limits);
            else code = RunWindowed(world, limits, o);
        }
        if (o.dumpScene) std::cout << DumpScene(world).dump(2) << std::endl;
        // Headless runs have no view to draw the colliders in: they get the dump instead.
        if (o.debugDraw && o.headless) std::cout << PhysicsDebug::Dump(world).dump(2) << std::endl;
        RenderSystem::SetDebugLineSource(nullptr);
    }
    if (o.dumpPrefs) std::cout << DumpPrefs().dump(2) << std::endl;
    PlayerPrefs::Close();
    Log::CloseFiles();
    return code;
}
