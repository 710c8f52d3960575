// Frame cost of the Defence stage at level 1, rendered at 1280×720, with the pointer held on the
// zombies' way in so the squad fires volleys the whole time. Needs a display; run under Xvfb with
// llvmpipe on 2 cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/bench/benchmarks --benchmark_filter=Defence --benchmark_repetitions=5
// (one command line)
// The 3D pass at the automatic render scale, settled before timing (counter renderScale);
// OUTBREAK_RENDER_SCALE=1 in the environment times it at the window's full size.
// Budget (median): 60 fps or more for the first wave.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BenchWindow.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/UISystem.h"
#include "Scripts/Game/Battle/BattlePool.h"

namespace {

// The first wave is on the field and under fire from the sixth second: five seconds of frames are
// played before timing starts.
void BM_DefenceWave(benchmark::State& state) {
    if (!BenchWindow()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    PlayerPrefs::DeleteAll();
    Random::InitState(7);
    {
        World world;
        EngineModules::InstallAll(world);
        world.headless = false;
        if (!SceneManager::LoadNow(world, "Defence")) {
            state.SkipWithError("the Defence scene does not load");
            return;
        }
        Camera* cam = Camera::main();
        const Vector3 aim = cam ? cam->WorldToScreenPoint({26, 0, 1}) : Vector3();
        auto frame = [&] {
            Input::SetMousePosition({aim.x, aim.y});
            Input::SetMouseButton(0, true);
            world.Frame(1.0 / 60.0);
            BenchWindow()->Swap();
        };
        // The opening seconds are played without drawing (they only have to happen), the last few drawn
        // so that shaders are built before timing starts.
        world.headless = true;
        for (int i = 0; i < 290; ++i) frame();
        world.headless = false;
        for (int i = 0; i < 10; ++i) frame();
        const int settle = BenchSettleScale(world, frame);
        const double cpu = ProcessCpuMs();
        BenchMeasureStart();
        for (auto _ : state) frame();
        BenchMeasureStop();
        const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["cpuMsPerFrame"] = (ProcessCpuMs() - cpu) / n;
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = RenderSystem::stats().drawCalls;
        state.counters["triangles"] = RenderSystem::stats().triangles;
        state.counters["zombies"] = double(GameObject::FindGameObjectsWithTag("Zombie").size());
        BenchScaleCounters(state, settle);
        Input::Reset();
        if (auto* rs = world.GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
        if (auto* ui = world.GetSubsystem<UISystem>()) ui->ReleaseGpu();
        Texture2D::ReleaseAllGpu();
    }
    BattlePool::Clear();
    PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_DefenceWave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
