// Frame cost of the Train stage rendered at 1280×720: the train running flat out down the middle lane
// through the city, zombies and civilians coming at it. Needs a display; run under Xvfb with llvmpipe
// on 2 cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/bench/benchmarks --benchmark_filter=TrainStage --benchmark_repetitions=5
// (one command line)
// The 3D pass at the automatic render scale, settled before timing (counter renderScale);
// OUTBREAK_RENDER_SCALE=1 in the environment times it at the window's full size.
// Budget (median): 60 fps or more.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BenchWindow.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/UISystem.h"
#include "Scripts/Game/PrefabList.h"

namespace {

// Timed from the fourth second (the tip closed, the train at full speed, the first zombies near), for
// ten seconds of the stage. Only segments whose middle lane is clear are laid, so the run never ends
// in a crash that would freeze the scene.
void BM_TrainStage(benchmark::State& state) {
    if (!BenchWindow()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("game_tips", 3);
    Random::InitState(5);
    {
        World world;
        EngineModules::InstallAll(world);
        world.headless = false;
        if (!SceneManager::LoadNow(world, "Train")) {
            state.SkipWithError("the Train scene does not load");
            return;
        }
        if (PrefabList* p = PrefabList::Inst.get()) {
            auto& roads = p->Roads;
            roads.erase(
                std::remove_if(roads.begin(), roads.end(),
                               [](const Ref<GameObject>& r) { return r && r->name == "road_downtown"; }),
                roads.end());
        }
        Input::SetKey("W", true);
        auto frame = [&] {
            world.Frame(1.0 / 60.0);
            BenchWindow()->Swap();
        };
        for (int i = 0; i < 240; ++i) frame();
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
        BenchScaleCounters(state, settle);
        state.counters["zombies"] = double(GameObject::FindGameObjectsWithTag("Zombie").size());
        Input::Reset();
        Time::SetTimeScale(1);
        if (auto* rs = world.GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
        if (auto* ui = world.GetSubsystem<UISystem>()) ui->ReleaseGpu();
        Texture2D::ReleaseAllGpu();
    }
    PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_TrainStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
