#pragma once
// The GL driver keeps some of what it allocates while starting and while compiling shaders (which it
// may do at a draw) until the process ends, and it is unloaded before the leak check could name it.
// Sanitizer builds leave the allocations made inside such a scope (on this thread) out of the check;
// other builds pay nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class DriverAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() {}
    ~DriverAllocations() {}
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};
