#pragma once
// The timed frames of a headless benchmark: each one's time and the heap allocations they made between
// them (traced with OUTBREAK_ALLOC_STACKS set, see AllocationCounter.h). Inside BenchMeasureStart/Stop,
// so callgrind counts just these frames.
#include <functional>
#include <vector>

class World;

struct HeadlessFrames {
    std::vector<double> seconds;  // sorted, shortest first
    double allocsPerFrame = 0;

    double median() const { return seconds[seconds.size() / 2]; }
    double p95() const { return seconds[seconds.size() * 95 / 100]; }

    // Plays `count` frames of 1/60 s; `after` runs after each one, outside its time.
    static HeadlessFrames Time(World& world, int count, const std::function<void()>& after = {});
};
