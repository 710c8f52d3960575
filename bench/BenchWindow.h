#pragma once
// What the rendered benchmarks share: one window (and GL context) for the whole run, since opening one
// per benchmark would dominate, and the processor time of every thread of the process (the software
// rasteriser's too), which says what a frame costs on a busy machine where the wall clock says little.
// The scene is drawn at the game's render scale: automatic unless OUTBREAK_RENDER_SCALE (or the
// settings file) fixes it; the benchmarks let the automatic one settle before timing and report it.
#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Window/Window.h"

inline Window* BenchWindow() {
    static std::unique_ptr<Window> window = [] {
        Window::Options o;
        o.vsync = false;
        std::string error;
        auto w = Window::Open(o, &error);
        if (!w) Log::Error("benchmark window: " + error);
        return w;
    }();
    return window.get();
}

// Milliseconds of processor time used so far.
inline double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e-3;
}

// The measured frames, for instruction counts that do not depend on how busy the machine is: under
//   valgrind --tool=callgrind --instr-atstart=no build/release/bench/benchmarks --benchmark_filter=...
// only what lies between these is counted (all threads, the software rasteriser's too). Outside
// valgrind they do nothing.
inline void BenchMeasureStart() {
#ifdef CALLGRIND_START_INSTRUMENTATION
    CALLGRIND_START_INSTRUMENTATION;
#endif
}
inline void BenchMeasureStop() {
#ifdef CALLGRIND_STOP_INSTRUMENTATION
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
}

// Plays frames until the automatic render scale has held for two seconds of real time (at most
// `maxFrames`; a step down on trial holds for about one), so a rendered benchmark times the scale it
// settles at rather than the way down to it. Returns the frames played; none under a fixed scale
// (OUTBREAK_RENDER_SCALE=1).
template <class F>
int BenchSettleScale(World& world, F&& frame, int maxFrames = 900) {
    RenderSystem* rs = RenderSystem::Of(world);
    if (!rs || !RenderScale::Current().automatic) return 0;
    using Clock = std::chrono::steady_clock;
    float held = rs->scaleController().scale();
    auto since = Clock::now();
    int n = 0;
    while (n < maxFrames && Clock::now() - since < std::chrono::seconds(2)) {
        frame();
        ++n;
        if (const float s = rs->scaleController().scale(); s != held) {
            held = s;
            since = Clock::now();
        }
    }
    return n;
}

// The scale the timed frames ended at, and the frames it took to settle.
inline void BenchScaleCounters(benchmark::State& state, int settleFrames) {
    state.counters["renderScale"] = RenderSystem::stats().renderScale;
    state.counters["settleFrames"] = settleFrames;
}
