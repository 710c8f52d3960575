#pragma once
// What the rendered benchmarks share: one window (and GL context) for the whole run, since opening one
// per benchmark would dominate, and the processor time of every thread of the process (the software
// rasteriser's too), which says what a frame costs on a busy machine where the wall clock says little.
#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <memory>
#include <string>

#include "Platform/Core/Log.h"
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
