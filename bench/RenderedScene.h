#pragma once
// The loop every rendered benchmark runs: a drawn world in the shared window, the scene loaded and
// played up to the moment worth timing, the automatic render scale settled, then the timed frames and
// the counters all of them report (cpuMsPerFrame, fps, drawCalls, renderScale, settleFrames) beside the
// scene's own. The world's GPU objects are released before the next benchmark opens its own.
#include <benchmark/benchmark.h>

#include <functional>

class World;

struct RenderedScene {
    // Loads the scene into the world and sets it up; returns why it cannot run (the benchmark is
    // skipped with it), or none.
    std::function<const char*(World&)> load{};
    // Frames played before the scale settles and timing starts.
    int warmUpFrames = 0;
    // Plays those frames instead, given one frame, where a count is not enough.
    std::function<void(World&, const std::function<void()>& frame)> warmUp{};
    // Before every frame's step: held input, say.
    std::function<void()> beforeFrame{};
    // The scene's own counters, read once the timed frames are done.
    std::function<void(benchmark::State&)> counters{};
    // Last, timed or skipped, while the world still runs: what the scene changed outside it put back.
    std::function<void()> done{};
};

void RunRenderedScene(benchmark::State& state, const RenderedScene& scene);
