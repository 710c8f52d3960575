#pragma once
// Counts the heap allocations of the benchmark program (every operator new), so a benchmark can
// report how many a steady frame makes: read the count before and after the frames measured.
#include <cstdint>

namespace AllocationCounter {
uint64_t Count();
// With OUTBREAK_ALLOC_STACKS set, every allocation while tracing is on prints its call stack to stderr
// (a debug aid: build RelWithDebInfo and read the frames to see who allocates in a steady frame).
void Trace(bool on);
}  // namespace AllocationCounter
