// Navigation budgets: the mesh of a 40x40 city block with 30 buildings built at scene load (100 ms),
// and one crowd update of 300 walking agents, transforms written back (1 ms).
//   build/release/bench/benchmarks --benchmark_filter=Nav --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/World.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSettings.h"
#include "Platform/Navigation/NavMeshStatic.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Physics/Collider.h"

namespace {

GameObject& Block(const std::string& name, Vector3 center, Vector3 size, float yaw, NavMeshArea area) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(center);
    g.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    g.AddComponent<BoxCollider>().size = size;
    g.AddComponent<NavMeshStatic>().area = area;
    return g;
}

// 40x40 ground, 30 buildings on a 6x5 grid of lots (sizes, heights and turns vary; every fifth has a
// walkable roof), a kerb along one side.
void CityBlock() {
    Block("Ground", {0, -0.5f, 0}, {40, 1, 40}, 0, NavMeshArea::Walkable);
    for (int i = 0; i < 30; ++i) {
        int col = i % 6, row = i / 6;
        float w = 2.5f + (i * 7 % 5) * 0.4f, d = 2.5f + (i * 3 % 4) * 0.5f, h = 2.0f + (i * 5 % 7) * 1.5f;
        Vector3 at(-16.5f + col * 6.6f, h * 0.5f, -15.0f + row * 7.5f);
        Block("Building" + std::to_string(i), at, {w, h, d}, (i % 4) * 15.0f,
              i % 5 == 0 ? NavMeshArea::Walkable : NavMeshArea::NotWalkable);
    }
    Block("Kerb", {0, 0.1f, 19}, {40, 0.2f, 1}, 0, NavMeshArea::Walkable);
}

// The argument is the cell size in millimetres: the default 0.2, and 0.15 as the Infection levels use.
void BM_NavMeshBuildCityBlock(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    EngineModules::InstallAll(world);
    CityBlock();
    GameObject::Create("Navigation").AddComponent<NavMeshSettings>().cellSize = state.range(0) / 1000.0f;
    NavigationSystem& nav = *NavigationSystem::Of(world);
    for (auto _ : state) {
        bool ok = nav.Rebuild();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["polygons"] = nav.mesh() ? nav.mesh()->polygonCount() : 0;
    Log::SetConsole(true);
}
BENCHMARK(BM_NavMeshBuildCityBlock)->Arg(200)->Arg(150)->Unit(benchmark::kMillisecond);

// The arguments: the number of walking agents (300 is the budget's; 100 for scale), and 1 for the crowd
// tuned as the Infection levels tune it (resting agents sleep), 0 for the crowd's defaults.
void BM_NavCrowdUpdate(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    EngineModules::InstallAll(world);
    CityBlock();
    NavigationSystem& nav = *NavigationSystem::Of(world);
    nav.Rebuild();
    if (state.range(1)) nav.SetTuning({.restingAgentsSleep = true});
    Random::InitState(7);
    std::vector<NavMeshAgent*> agents;
    auto somewhere = [] { return Vector3(Random::Range(-19.0f, 19.0f), 0, Random::Range(-19.0f, 19.0f)); };
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& g = GameObject::Create("Agent" + std::to_string(i));
        g.transform().SetPosition(somewhere());
        agents.push_back(&g.AddComponent<NavMeshAgent>());
    }
    auto sendOff = [&] {
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() < 1.0f) a->SetDestination(somewhere());
    };
    sendOff();
    // Settle the first paths before measuring.
    for (int i = 0; i < 30; ++i) nav.AfterRoutines(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        nav.AfterRoutines(1.0f / 60);
        if (++frame % 30 == 0) {
            state.PauseTiming();
            sendOff();
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = static_cast<double>(nav.agentCount());
    state.counters["sleeping"] = nav.sleepingCount();
    Log::SetConsole(true);
}
BENCHMARK(BM_NavCrowdUpdate)->ArgsProduct({{100, 300}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
