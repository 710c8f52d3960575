/*
 * Steps a world a fixed number of times, clocking each step and averaging heap allocations over
 * the run.
 */
#include "HeadlessFrames.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "Platform/Core/World.h"

HeadlessFrames HeadlessFrames::Time(World& world, int count, const std::function<void()>& after) {
    HeadlessFrames f;
    // Sized before the first count is read, which keeps this allocation out of the average.
    f.seconds.resize(size_t(count));
    const uint64_t before = AllocationCounter::Count();
    BenchMeasureStart();
    AllocationCounter::Trace(true);
    for (double& t : f.seconds) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Not timed, but its allocations do count towards allocsPerFrame.
        if (after) after();
    }
    AllocationCounter::Trace(false);
    BenchMeasureStop();
    f.allocsPerFrame = double(AllocationCounter::Count() - before) / double(count);
    // The percentiles index by rank: of 600 frames, median() reads element 300 and p95() element
    // 570.
    std::sort(f.seconds.begin(), f.seconds.end());
    return f;
}
