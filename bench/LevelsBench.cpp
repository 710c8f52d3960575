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

#include <algorithm>
#include <functional>
#include <string>

#include "App/Autoplay.h"
#include "Infection/create.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/World.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "RenderedScene.h"

namespace {

// Plays a level with the bot steering: `warmUp` frames first, then the timed ones. `prepare` may
// change the loaded scene before its first frame; false skips the run with its message.
void RunLevel(benchmark::State& state, const std::string& scene, int warmUp,
              const std::function<const char*()>& prepare = {}) {
    Autoplay::Enable(true);
    RunRenderedScene(state, {.load = [&](World& world) -> const char* {
                                 if (!SceneManager::LoadNow(world, scene)) return "the level does not load";
                                 return prepare ? prepare() : nullptr;
                             },
                             .warmUpFrames = warmUp,
                             .counters =
                                 [](benchmark::State& s) {
                                     s.counters["characters"] =
                                         double(GameObject::FindGameObjectsWithTag("people").size() +
                                                GameObject::FindGameObjectsWithTag("zombie").size());
                                 }});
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
