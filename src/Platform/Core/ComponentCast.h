#pragma once
// dynamic_cast from a component to T, remembered per class. The answer depends only on the object's
// class (the vtable its Component part points at, which is also all that dynamic_cast reads), and a
// dynamic_cast that fails walks the class's bases comparing type names: GetComponent and the engine's
// walks over every component of an object each step go through this instead.
#include <cstddef>
#include <cstdint>

#include "Platform/Core/Component.h"

template <class T>
T* ComponentCast(const Component* c) {
    if (!c) return nullptr;
    struct Slot {
        const void* vtable = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    // A small table per T, indexed by the vtable's address; two classes sharing a slot only cost a
    // dynamic_cast each time they take it from the other.
    static Slot slots[64];
    const void* vtable = *reinterpret_cast<const void* const*>(c);
    Slot& s = slots[(reinterpret_cast<std::uintptr_t>(vtable) >> 3) % 64];
    if (s.vtable != vtable) {
        const T* p = dynamic_cast<const T*>(c);
        s.is = p != nullptr;
        s.offset = p ? reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(c) : 0;
        s.vtable = vtable;
    }
    if (!s.is) return nullptr;
    return const_cast<T*>(reinterpret_cast<const T*>(reinterpret_cast<const char*>(c) + s.offset));
}
