/*
 * Replaces the program's global operator new and delete so that heap requests made through new
 * raise one process-wide counter. The replacements call Note(), which counts and, while tracing is
 * on, prints the caller's stack, then take memory from the C allocator. Relaxed atomics are
 * enough, since no other data is published through them.
 */
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
// Set while this thread prints a stack: a new made by the printing itself is still counted but
// starts no further trace, which could recurse without end.
thread_local bool tInTrace = false;

void Note() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kMark[] = "--- allocation\n";
    [[maybe_unused]] auto w = write(2, kMark, sizeof kMark - 1);
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}

void* Allocate(std::size_t size) {
    Note();
    // A zero-byte new must yield a non-null pointer, while malloc(0) may return null and would be
    // taken for failure here.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note();
    std::size_t a = static_cast<std::size_t>(align);
    // The size goes up to a multiple of the alignment, as C11 asks: 40 bytes at 32 give (40 + 31)
    // / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

uint64_t AllocationCounter::Count() { return gAllocations.load(std::memory_order_relaxed); }

void AllocationCounter::Trace(bool on) {
    // Read once, at the first call; without the variable Trace(true) leaves tracing off.
    static const bool wanted = std::getenv("OUTBREAK_ALLOC_STACKS") != nullptr;
    gTracing.store(on && wanted, std::memory_order_relaxed);
}

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
