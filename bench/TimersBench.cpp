// Timer service costs. Run: benchmarks --benchmark_filter=Timers --benchmark_repetitions=5
// Budgets (medians): an update over 1000 running timers at most 100 us; an Add that re-arms or
// a Remove at most 1 us; an update with no timers does no work beyond reading the clock.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Scripts/Common/Timers.h"

namespace {

class Target : public Behaviour {
public:
    int fired = 0;
    void OnTimer(const std::any&) { ++fired; }
};

struct Bench {
    World world;
    std::vector<Target*> targets;
    explicit Bench(int n) {
        Log::SetConsole(false);
        for (int i = 0; i < n; ++i) targets.push_back(&GameObject::Create("t").AddComponent<Target>());
        for (Target* t : targets) Timers::Inst().Add(0.5f, 0, TimerCallback(t, &Target::OnTimer));
        world.Frame(0.02);  // the timers join
    }
};

void BM_TimersUpdate(benchmark::State& state) {
    Bench bench(int(state.range(0)));
    Timers& timers = Timers::Inst();
    for (auto _ : state) timers.Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimersUpdate)->Arg(0)->Arg(1000);

void BM_TimersRearmAndRemove(benchmark::State& state) {
    Bench bench(1000);
    Timers& timers = Timers::Inst();
    size_t i = 0;
    for (auto _ : state) {
        const TimerCallback cb(bench.targets[i++ % bench.targets.size()], &Target::OnTimer);
        timers.Remove(cb);
        timers.Add(0.5f, 0, cb);  // re-arms the cancelled record before any purge
        benchmark::DoNotOptimize(timers.Exists(cb));
    }
}
BENCHMARK(BM_TimersRearmAndRemove);

}  // namespace
