// Frame costs of the windowed renderer. Needs a display; run under Xvfb with llvmpipe on 2 cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/bench/benchmarks --benchmark_filter=Render --benchmark_repetitions=5
// (one command line)
// The 3D pass at the automatic render scale, settled before timing (counter renderScale);
// OUTBREAK_RENDER_SCALE=1 in the environment times it at the window's full size.
// Budgets (medians): the gallery at 1280×720 at 60 fps or more; 2,000 instanced characters with
// shadows at 30 fps or more; labels whose text does not change cost no texture uploads.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "BenchWindow.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Window/Window.h"

namespace {

// Ties the lifetime of a drawn world to one benchmark run, so GPU objects made by one benchmark
// are gone before the next opens its world. Build it only after NeedWindow has returned true,
// because Frame uses the window without checking it.
struct Scene {
    World world;
    Scene() {
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        EngineModules::InstallAll(world);
        world.headless = false;
    }
    // The body of a destructor runs before the members are destroyed, so world and its subsystems
    // still exist while their GPU objects are released. Early returns after SkipWithError pass
    // through here too. The null checks cover a world that has no such subsystem.
    ~Scene() {
        if (auto* rs = world.GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
        if (auto* ui = world.GetSubsystem<UISystem>()) ui->ReleaseGpu();
        Texture2D::ReleaseAllGpu();
    }
    // Steps the world by a fixed 1/60 s however long the frame really took, so a slow machine
    // plays the same simulated steps as a fast one and only the measured time differs.
    void Frame() {
        world.Frame(1.0 / 60.0);
        BenchWindow()->Swap();
    }
};

// Runs frames of a scene: fps and draw counts as counters, a few frames first to warm caches.
void RunFrames(benchmark::State& state, Scene& scene) {
    for (int i = 0; i < 10; ++i) scene.Frame();
    // Settling plays frames of its own, so it must come before the upload and CPU baselines below;
    // otherwise those frames would be charged to the timed ones.
    const int settle = BenchSettleScale(scene.world, [&] { scene.Frame(); });
    BenchMeasureStart();
    // The upload count keeps running across frames and benchmarks, so only its difference from
    // this starting value belongs to the timed loop.
    uint64_t uploads = Texture2D::uploadCount();
    const double cpu = ProcessCpuMs();
    for (auto _ : state) scene.Frame();
    BenchMeasureStop();
    // The floor of 1 keeps the division defined when no iteration ran. 300 ms of CPU time over 100
    // iterations reports 3 ms a frame.
    state.counters["cpuMsPerFrame"] =
        (ProcessCpuMs() - cpu) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // Read once after the loop, so drawCalls and triangles are what the renderer holds at that
    // point, not an average over the iterations.
    const RenderStats& s = RenderSystem::stats();
    // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 120 frames in 2 s
    // report 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["uploadsPerFrame"] = double(Texture2D::uploadCount() - uploads) /
                                        double(std::max<benchmark::IterationCount>(1, state.iterations()));
    BenchScaleCounters(state, settle);
}

// On false the benchmark is already marked as skipped, and the caller must return at once, before
// it builds a Scene or enters the timing loop.
bool NeedWindow(benchmark::State& state) {
    if (BenchWindow()) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

// The floor under every other figure: clear, present, nothing drawn.
void BM_RenderEmpty(benchmark::State& state) {
    if (!NeedWindow(state)) return;
    Scene scene;
    RunFrames(state, scene);
}
// Wall time is what counts here: the main thread's CPU time would leave out waiting in the swap
// and work done on other threads, such as llvmpipe's.
BENCHMARK(BM_RenderEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderGallery(benchmark::State& state) {
    if (!NeedWindow(state)) return;
    Scene scene;
    if (!SceneManager::LoadNow(scene.world, "gallery")) {
        state.SkipWithError("the gallery scene does not load");
        return;
    }
    RunFrames(state, scene);
}
BENCHMARK(BM_RenderGallery)->Unit(benchmark::kMillisecond)->UseRealTime();

// Walker must stay the first root, since BM_RenderCrowd takes the front one as its template, and
// it is inactive so that only the copies show. The bone paths start at Body, which carries the
// renderer, and the material numbers index its list from 0: the head uses 0, the torso and arms 1,
// the legs 2. Ground, light and camera are loaded once and not copied.
const char* kCharacter =
    R"({"objects": [{"name": "Walker", "active": false, "children": [{"name": "Characters", "children": [
  {"name": "Body", "position": [0, 0.95, 0],
   "children": [{"name": "Head", "position": [0, 0.6, 0]}, {"name": "ArmL", "position": [-0.37, 0.5, 0]},
                {"name": "ArmR", "position": [0.37, 0.5, 0]}, {"name": "LegL", "position": [-0.15, 0, 0]},
                {"name": "LegR", "position": [0.15, 0, 0]}],
   "components": [{"type": "SkinnedMeshRenderer",
     "materials": [{"color": "#f2cda8"}, {"color": "#e8684a"}, {"color": "#3d4d80"}],
     "parts": [{"mesh": "box", "material": 1, "scale": [0.58, 0.62, 0.34], "offset": [0, 0.26, 0]},
               {"bone": "./Head", "mesh": "sphere", "material": 0, "scale": [0.52, 0.52, 0.5], "offset": [0, 0.2, 0]},
               {"bone": "./ArmL", "mesh": "capsule", "material": 1, "scale": [0.17, 0.27, 0.17], "offset": [0, -0.24, 0]},
               {"bone": "./ArmR", "mesh": "capsule", "material": 1, "scale": [0.17, 0.27, 0.17], "offset": [0, -0.24, 0]},
               {"bone": "./LegL", "mesh": "capsule", "material": 2, "scale": [0.21, 0.46, 0.21], "offset": [0, -0.46, 0]},
               {"bone": "./LegR", "mesh": "capsule", "material": 2, "scale": [0.21, 0.46, 0.21], "offset": [0, -0.46, 0]}]}]}]}]},
  {"name": "Ground", "scale": [12, 1, 12], "components": [{"type": "MeshRenderer", "mesh": "plane", "material": {"color": "#78bd61"}}]},
  {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 30, -42], "rotation": [38, 0, 0], "components": [{"type": "Camera"}]}]})";

void BM_RenderCrowd(benchmark::State& state) {
    if (!NeedWindow(state)) return;
    Scene scene;
    std::vector<std::string> errors;
    auto roots = SceneFiles::LoadText(kCharacter, "crowd.json", errors);
    // Reported errors skip the run even when roots came back, because a crowd with pieces missing
    // would give a figure for less work than the budget means.
    if (!roots || !errors.empty()) {
        state.SkipWithError("the crowd scene does not load");
        return;
    }
    GameObject& walker = *roots->front();
    const int count = int(state.range(0));
    const int side = 50;
    // Lays the copies out in rows of 50, 1.4 apart, with integer division picking the row. Copy
    // 1234 is in column 34 and row 24, so it stands at x = (34 - 25) * 1.4 = 12.6 and z = 24 * 1.4
    // - 10 = 23.6, turned by 45658 % 360 = 298 degrees.
    for (int i = 0; i < count; ++i) {
        GameObject& c =
            Instantiate(walker, Vector3(float(i % side - side / 2) * 1.4f, 0, float(i / side) * 1.4f - 10),
                        Quaternion::Euler(0, float(i * 37 % 360), 0));
        // A copy of the inactive template has to be switched on itself; the template stays off and
        // does not add to the count.
        c.SetActive(true);
    }
    RunFrames(state, scene);
    state.counters["characters"] = count;
}
BENCHMARK(BM_RenderCrowd)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 labels on a canvas; state.range(0) of them get a new text every frame.
void BM_RenderLabels(benchmark::State& state) {
    // Has its own loop instead of RunFrames because the texts must change between frames. The
    // scale is not settled here and no renderScale is reported.
    if (!NeedWindow(state)) return;
    Scene scene;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    std::vector<Text*> labels;
    for (int i = 0; i < 200; ++i) {
        GameObject& g = GameObject::Create(fmt::format("label{}", i), &canvas.transform());
        auto& rt = g.AddComponent<RectTransform>();
        // Eight columns and 25 rows, with y running negative down the canvas. Label 13 is in
        // column 5 and row 1, so it sits at (20 + 775, -(20 + 27)) = (795, -47).
        rt.Place({0, 1}, {float(20 + i % 8 * 155), -float(20 + i / 8 * 27)}, {150, 26}, Vector2(0, 1));
        auto& t = g.AddComponent<Text>();
        t.text = fmt::format("金币 {} coins", i * 37);
        t.fontSize = 18;
        labels.push_back(&t);
    }
    const int changing = int(state.range(0));
    int frame = 0;
    // These untimed frames take the uploads for the initial texts, so the baseline read next
    // leaves them out.
    for (int i = 0; i < 10; ++i) scene.Frame();
    uint64_t uploads = Texture2D::uploadCount();
    for (auto _ : state) {
        ++frame;
        // No text repeats: frame 1 writes 10 to 14 and frame 2 writes 20 to 24, so an earlier
        // label's texture cannot be reused. That holds for up to 10 changing labels, and the
        // argument must not exceed the 200 labels, as the index is unchecked.
        for (int i = 0; i < changing; ++i) labels[size_t(i)]->text = fmt::format("分数 {}", frame * 10 + i);
        scene.Frame();
    }
    state.counters["uploadsPerFrame"] = double(Texture2D::uploadCount() - uploads) /
                                        double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderLabels)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
