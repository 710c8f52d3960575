#include "App/App.h"

#include <SDL_hints.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "App/Autoplay.h"
#include "App/CommandLine.h"
#include "App/Replay.h"
#include "App/SceneDump.h"
#include "App/WindowLoop.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/BuildInfo.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Printable.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/StopSignals.h"
#include "Platform/Core/World.h"
#include "Platform/Data/AssetCheck.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Debug/Inspector.h"
#include "Platform/Input/InputScript.h"
#include "Platform/Navigation/NavigationDebug.h"
#include "Platform/Physics/PhysicsDebug.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Storage/DataDir.h"
#include "Platform/Storage/DeviceLanguage.h"
#include "Platform/Storage/InstanceLock.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Window/Window.h"

namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

fs::path Executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

// An installed program: <prefix>/bin/outbreak beside <prefix>/share/outbreak-express/{assets,generated}.
std::optional<fs::path> InstalledData() {
    fs::path exe = Executable();
    if (exe.empty()) return std::nullopt;
    fs::path data = (exe.parent_path() / OUTBREAK_DATA_FROM_BIN).lexically_normal();
    if (!fs::is_regular_file(data / "assets" / "README.md")) return std::nullopt;
    return data;
}

fs::path DefaultAssets() {
    if (auto installed = InstalledData()) return *installed / "assets";
    fs::path exe = Executable();
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::is_regular_file(dir / "assets" / "README.md")) return dir / "assets";
    return fs::path(OUTBREAK_SOURCE_ASSETS);
}

// Messages to the player quote what they gave, which may hold control characters.
void Complain(const std::string& message) {
    std::fprintf(stderr, "outbreak: %s\n", Printable(message).c_str());
}

// --scene, else the first scene of assets/build.json; none (with why) when the folder cannot start a game.
std::optional<std::string> StartScene(const Options& o, std::string& why) {
    if (o.scene) return *o.scene;
    return SceneFiles::FirstScene(&why);
}

// A start scene whose file has problems falls back to "main"; 1 when nothing can be loaded.
int LoadStartScene(World& world, const std::string& scene) {
    if (!SceneManager::Exists(scene)) {
        Complain("no scene named \"" + scene + "\"");
        return 1;
    }
    if (SceneManager::LoadNow(world, scene)) return 0;
    if (scene != "main" && SceneManager::Exists("main")) {
        Log::Error("Scene \"" + scene + "\" cannot be loaded; starting in \"main\"");
        if (SceneManager::LoadNow(world, "main")) return 0;
    }
    Complain("the scene \"" + scene + "\" cannot be loaded (see the errors above)");
    return 1;
}

// --check-assets: every problem on its own line, then a summary; 0 when there is none.
int RunAssetCheck(const fs::path& assets) {
    AssetReport report = CheckAssets(assets);
    for (const auto& p : report.problems) std::printf("%s\n", Printable(p).c_str());
    std::printf("%s: %d scenes, %d templates, %zu problems\n", Printable(assets.string()).c_str(),
                report.scenes, report.templates, report.problems.size());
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

void RunHeadless(World& world, const Limits& limits, Replay& replay) {
    long long frame = 0;
    double elapsed = 0;
    while (!Application::quitRequested() && !StopSignals::received()) {
        if (limits.Reached(frame, elapsed) || replay.Ended(frame)) break;
        const double dt = replay.FrameTime(frame, kHeadlessFrame);
        replay.BeforeFrame(dt);
        world.Frame(AdOverlay::PassFrame(dt));  // no game time passes behind an advert
        replay.AfterFrame(world);
        elapsed += dt;
        ++frame;
    }
}

// The window and its loop live in WindowLoop.cpp.
WindowLoopOptions WindowOptions(const Options& o, const fs::path& dataDir) {
    WindowLoopOptions wl;
    wl.frames = o.frames;
    wl.seconds = o.seconds;
    wl.screenshot = o.screenshot;
    wl.screenshotAt = o.screenshotAt.value_or(1.0);
    wl.width = o.windowWidth;
    wl.height = o.windowHeight;
    wl.placementFile = dataDir / "window.json";
    // The command line's over the settings file's; read before the first frame so a bad value is
    // reported at the start.
    RenderScale::SetCurrent(o.renderScale ? RenderScale::Parse(*o.renderScale) : RenderScale::Load());
    return wl;
}

// The log's first line: what was built, and what draws it.
std::string Banner(const Window* window) {
    return std::string("Outbreak Express ") + BuildInfo::Describe() + ", " +
           (window ? "GL renderer " + window->renderer() : std::string("headless, no renderer"));
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        Complain(parsed.error);
        return 2;
    }
    const Options& o = parsed.options;
    if (o.screenshot && o.headless) {
        std::fprintf(
            stderr,
            "outbreak: --screenshot needs a window (leave out --headless; use xvfb-run without a display)\n");
        return 2;
    }
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("outbreak %s\n", BuildInfo::Describe().c_str());
        return 0;
    }
    // Ours before SDL's: SDL would turn both signals into a quit event that a headless run never reads.
    // Given back at the end, for a caller (a test) that goes on after the run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct StopSignalsHeld {
        StopSignalsHeld() { StopSignals::Install(); }
        ~StopSignalsHeld() { StopSignals::Uninstall(); }
    } stopSignals;

    if (o.checkAssets) {
        fs::path assets = o.assets ? fs::path(*o.assets) : DefaultAssets();
        if (!fs::is_directory(assets)) {
            Complain("the assets folder " + assets.string() + " does not exist");
            return 1;
        }
        return RunAssetCheck(fs::absolute(assets));
    }

    DataDirResult data = ResolveDataDir(o.dataDir);
    if (!data.error.empty()) {
        Complain(data.error);
        return 1;
    }
    // Before the log: a second game must not write into the first one's files at all.
    InstanceLock::Result claim = InstanceLock::Acquire(data.path);
    if (!claim.lock) {
        Complain(claim.error + "; close it, or give this one another folder with --data-dir");
        return 1;
    }
    Application::SetDataPath(data.path);
    // Before the log, so that its first line can name the renderer; hidden until the loop starts.
    const WindowLoopOptions windowOptions = WindowOptions(o, data.path);
    std::unique_ptr<Window> window;
    if (!o.headless) {
        std::string error;
        window = OpenGameWindow(windowOptions, &error);
        if (!window) {
            Complain(error);
            return 1;
        }
    }
    Log::OpenFile((data.path / "logs" / "outbreak.log").string());
    if (o.logFile) Log::OpenFile(*o.logFile);
    Log::Info(Banner(window.get()));

    fs::path assets = o.assets ? fs::path(*o.assets) : DefaultAssets();
    if (!fs::is_directory(assets)) {
        Complain("the assets folder " + assets.string() + " does not exist");
        return 1;
    }
    Application::SetAssetsPath(fs::absolute(assets));
    if (auto installed = InstalledData()) Application::SetGeneratedAssetsPath(*installed / "generated");
    std::string why;
    std::optional<std::string> start = StartScene(o, why);
    if (!start) {
        Complain("the assets folder " + assets.string() + " cannot start the game: " + why);
        return 1;
    }
    Application::SetHeadless(o.headless);
    Application::SetDevMode(o.dev);
    Autoplay::Enable(o.autoplay);
    Autoplay::StopAfterDays(o.autoplayDays);
    Autoplay::SetMode(o.autoplayRescue ? Autoplay::Mode::Rescue : Autoplay::Mode::Infection);
    Application::SetSystemLanguage(o.deviceLanguage ? *o.deviceLanguage : DetectDeviceLanguage());
    if (o.seed) Random::InitState(*o.seed);

    if (o.script) {
        InputScript script;
        if (!script.LoadFile(*o.script, &why)) {
            Complain(why);
            return 2;
        }
        InputScript::SetProgramScript(std::move(script));
    }

    PlayerPrefs::Open(data.path / "prefs.sqlite3");

    int code = 0;
    {
        World world;
        world.headless = o.headless;
        // Bones and hover tints are left alone headless, except where a run is recorded or replayed:
        // a recording must give the same objects with a window as without one.
        world.skipDrawingOnlyWork = o.headless && !o.record && !o.script;
        EngineModules::InstallAll(world);
        // A gamepad's Start pauses the game, and again goes on with it.
        if (auto* ui = world.GetSubsystem<UISystem>()) ui->SetStartTargets({"btnPause", "btnResume"});
        // Developers only: without either option no key opens it.
        if (o.inspector || o.dev) {
            auto& inspector = world.AddSubsystem<Inspector>(world, o.inspector);
            inspector.SetSceneDump([&world] { return DumpScene(world).dump(2); });
        }
        PhysicsDebug::SetEnabled(o.debugDraw);
        // F2 / --debug-draw: collider outlines and the navigation mesh over the scene.
        RenderSystem::SetDebugLineSource([&world](std::vector<DebugLine>& out) {
            if (!PhysicsDebug::enabled()) return;
            out = PhysicsDebug::ColliderLines(world);
            std::vector<DebugLine> nav = NavigationDebug::NavMeshLines(world);
            out.insert(out.end(), nav.begin(), nav.end());
        });

        code = LoadStartScene(world, *start);

        if (code == 0) {
            Limits limits{o.frames, o.seconds};
            Replay replay(o.record, InputScript::programScript());
            if (o.headless)
                RunHeadless(world, limits, replay);
            else
                code = RunWindowLoop(world, *window, windowOptions, replay);
            if (int replayCode = replay.Finish(world); code == 0) code = replayCode;
            if (int signal = StopSignals::received())
                Log::Info(std::string("stopped by ") + StopSignals::Name(signal) + "; saving and closing");
        }
        if (o.dumpScene) std::cout << DumpScene(world).dump(2) << std::endl;
        // Headless runs have no view to draw the colliders in: they get the dump instead.
        if (o.debugDraw && o.headless) std::cout << PhysicsDebug::Dump(world).dump(2) << std::endl;
        RenderSystem::SetDebugLineSource(nullptr);
    }
    window.reset();
    if (o.dumpPrefs) std::cout << DumpPrefs().dump(2) << std::endl;
    PlayerPrefs::Close();
    Log::CloseFiles();
    return code;
}
