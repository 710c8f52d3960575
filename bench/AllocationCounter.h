#pragma once
// Counts the heap allocations of the benchmark program (every operator new), so a benchmark can
// report how many a steady frame makes: read the count before and after the frames measured.
#include <cstdint>

namespace AllocationCounter {
uint64_t Count();
}  // namespace AllocationCounter
