/*
 * Times the engine core without assets or drawing: a steady frame over a large, mostly idle world,
 * and the churn of short-lived objects. The small behaviours below supply the per-frame updates
 * and the waiting routines.
 */
#include <benchmark/benchmark.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"

namespace {

class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public Behaviour {
public:
    Routine Loop() {
        for (;;) co_await WaitForSeconds(0.1f);
    }
    void Start() override { StartRoutine(Loop()); }
};

class Idle : public Behaviour {};

// 10,000 objects, 1,000 of them with Update and 100 running routines: the core's own cost of a frame.
void BM_CoreFrame(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject& g = GameObject::Create(std::to_string(i));
        if (i % 10 == 0)
            g.AddComponent<Ticker>();
        else
            g.AddComponent<Idle>();
        // Multiples of 100 are multiples of 10 as well, so the 100 waiters sit on objects that
        // also tick.
        if (i % 100 == 0) g.AddComponent<Waiter>();
    }
    // One untimed frame first, so that starting the 100 routines stays out of the measurement.
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
    Log::SetConsole(true);
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Destroy(GameObject::Create("tmp").AddComponent<Ticker>().gameObject());
        world.Frame(1.0 / 60);
    }
    // Reports a rate per object rather than per round; each object's share includes a hundredth of
    // the frame.
    state.SetItemsProcessed(state.iterations() * 100);
    Log::SetConsole(true);
}
BENCHMARK(BM_CreateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
