/*
 * Carries one rendered benchmark from the window check to the clean-up. RunRenderedScene builds a
 * world, lets the load hook fill it and passes it to TimeFrames, which plays warm-up, settling and
 * timed frames through the same frame lambda, so the held input of beforeFrame applies to them
 * all. A failed load skips the timing but still reaches the GPU release.
 */
#include "RenderedScene.h"

#include <algorithm>

#include "BenchWindow.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/World.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/Texture.h"
#include "Platform/UI/UISystem.h"

namespace {

void TimeFrames(benchmark::State& state, World& world, const RenderedScene& scene) {
    auto frame = [&] {
        if (scene.beforeFrame) scene.beforeFrame();
        world.Frame(1.0 / 60.0);
        BenchWindow()->Swap();
    };
    // When the warmUp hook is set, warmUpFrames is ignored.
    if (scene.warmUp)
        scene.warmUp(world, frame);
    else
        for (int i = 0; i < scene.warmUpFrames; ++i) frame();
    const int settle = BenchSettleScale(world, frame);
    const double cpu = ProcessCpuMs();
    BenchMeasureStart();
    for (auto _ : state) frame();
    BenchMeasureStop();
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpuMsPerFrame"] = (ProcessCpuMs() - cpu) / n;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = RenderSystem::stats().drawCalls;
    BenchScaleCounters(state, settle);
    if (scene.counters) scene.counters(state);
}

}  // namespace

void RunRenderedScene(benchmark::State& state, const RenderedScene& scene) {
    if (!BenchWindow()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    World world;
    EngineModules::InstallAll(world);
    world.headless = false;
    // A scene without a load hook counts as loaded and is timed on the bare world.
    if (const char* problem = scene.load ? scene.load(world) : nullptr)
        state.SkipWithError(problem);
    else
        TimeFrames(state, world, scene);
    // Has to happen before world goes out of scope, while its subsystems can still be reached.
    if (auto* rs = world.GetSubsystem<RenderSystem>()) rs->ReleaseGpu();
    if (auto* ui = world.GetSubsystem<UISystem>()) ui->ReleaseGpu();
    Texture2D::ReleaseAllGpu();
    if (scene.done) scene.done();
}
