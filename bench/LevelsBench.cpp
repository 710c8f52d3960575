// Frame costs of the four Infection levels with the bot playing, rendered at 1280×720. Needs a
// display; run under Xvfb with llvmpipe on 2 cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/bench/benchmarks --benchmark_filter=LevelDay --benchmark_repetitions=5
// (one command line)
// The 3D pass at the automatic render scale, settled before timing (counter renderScale);
// OUTBREAK_RENDER_SCALE=1 in the environment times it at the window's full size.
// Budgets (medians): a normal day at 60 fps or more; the stress day (150 civilians and 20 police on
// level game0, and the zombies they become) at 30 fps or more.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>

#include "App/Autoplay.h"
#include "BenchWindow.h"
#include "Infection/create.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/World.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/UISystem.h"
#include "Platform/Window/Window.h"

namespace {

// Plays a level with the bot steering: `warmUp` frames first, then the timed ones. `prepare` may
// change the loaded scene before its first frame; false skips the run with its message.
void RunLevel(benchmark::State& state, const std::string& scene, int warmUp,
              const std::function<const char*()>& prepare = {}) {
    if (!BenchWindow()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    Autoplay::Enable(true);
    {
        World world;
        EngineModules::InstallAll(world);
        world.headless = false;
        const char* problem = SceneManager::LoadNow(world, scene) ? nullptr : "the level does not load";
        if (!problem && prepare) problem = prepare();
        if (problem) {
            state.SkipWithError(problem);
        } else {
            auto frame = [&] {
                world.Frame(1.0 / 60.0);
                BenchWindow()->Swap();
            };
            for (int i = 0; i < warmUp; ++i) frame();
            const int settle = BenchSettleScale(world, frame);
            const double cpu = ProcessCpuMs();
            BenchMeasureStart();
            for (auto _ : state) frame();
            BenchMeasureStop();
            const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
            state.counters["cpuMsPerFrame"] = (ProcessCpuMs() - cpu) / n;
            state.counters["fps"] =
                benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
            state.counters["drawCalls"] = RenderSystem::stats().drawCalls;
            BenchScaleCounters(state, settle);
            state.counters["characters"] = double(GameObject::FindGameObjectsWithTag("people").size() +
                                                  GameObject::FindGameObjectsWithTag("zombie").size());
        }
        if (auto* rs = world.GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
        if (auto* ui = world.GetSubsystem<UISystem>()) ui->ReleaseGpu();
        Texture2D::ReleaseAllGpu();
    }
    Autoplay::Enable(false);
}

// Day 1 of level gameN from a fresh store; the first two seconds (the population dropping in) are
// played before timing starts.
void BM_LevelDay(benchmark::State& state) {
    PlayerPrefs::DeleteAll();
    RunLevel(state, "game" + std::to_string(state.range(0)), 120);
}
BENCHMARK(BM_LevelDay)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// The stress day on game0 with its real templates: every day's table set to 150 civilians and 20
// police, health the police cannot use up; timed from the fourth second (the population has
// dropped in and the hunt is on).
void BM_LevelStressDay(benchmark::State& state) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("day", 1);
    PlayerPrefs::SetInt("life", 1000000);
    RunLevel(state, "game0", 240, []() -> const char* {
        GameObject* g = GameObject::Find("Spawner");
        create* spawner = g ? g->GetComponent<create>() : nullptr;
        if (!spawner) return "game0 has no spawner";
        spawner->peopleCount.assign(std::max<size_t>(spawner->peopleCount.size(), 5), 150);
        spawner->policeCount.assign(std::max<size_t>(spawner->policeCount.size(), 5), 20);
        return nullptr;
    });
    PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_LevelStressDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
