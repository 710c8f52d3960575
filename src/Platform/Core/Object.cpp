#include "Platform/Core/Object.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "Platform/Core/TypeInfo.h"

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // index 0 is reserved for "none"
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

constexpr size_t kKeptPerSize = 1024;

// Freed object memory by block size. Never destroyed: objects may still be freed during exit.
struct KeptMemory {
    struct Blocks {
        size_t size;
        size_t made;  // blocks of this size allocated
        std::vector<void*> free;
    };
    std::vector<Blocks> bySize;  // a few dozen sizes at most
    Blocks* Find(size_t size) {
        for (Blocks& b : bySize)
            if (b.size == size) return &b;
        return nullptr;
    }
};
KeptMemory& kept() {
    static KeptMemory* k = new KeptMemory;
    return *k;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (!ObjectMemory::kKeeps) return ::operator new(size);
    KeptMemory& k = kept();
    KeptMemory::Blocks* b = k.Find(size);
    if (b && !b->free.empty()) {
        void* p = b->free.back();
        b->free.pop_back();
        return p;
    }
    if (!b) b = &k.bySize.emplace_back(KeptMemory::Blocks{size, 0, {}});
    // Room for every block of this size made so far, reserved now while allocating anyway: keeping a
    // block never allocates, not even for the first of its size to go in the middle of a game.
    ++b->made;
    if (b->free.capacity() < b->made && b->made <= kKeptPerSize)
        b->free.reserve(std::min(kKeptPerSize, std::max<size_t>(16, 2 * b->made)));
    return ::operator new(size);
}

namespace {
bool Keep(void* p, std::size_t size) noexcept {
    if (!ObjectMemory::kKeeps) return false;
    KeptMemory::Blocks* b = kept().Find(size);
    // Full only past the most kept of a size: the room was reserved as the blocks were made.
    if (!b || b->free.size() >= b->free.capacity()) return false;
    b->free.push_back(p);
    return true;
}
}  // namespace

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (p && !Keep(p, size)) ::operator delete(p, size);
}

size_t ObjectMemory::KeptBlocks() {
    size_t n = 0;
    for (const KeptMemory::Blocks& b : kept().bySize) n += b.free.size();
    return n;
}

Object::Object() {
    SlotTable& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& s = t.slots[index];
    s.object = this;
    handle_ = Handle{index, s.generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    // Generations skip 0 so that a zero handle always means none.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(handle_.index);
    --t.live;
}

namespace ObjectSlots {
Object* Resolve(Handle h) {
    if (h.generation == 0) return nullptr;
    SlotTable& t = table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}
size_t LiveCount() { return table().live; }
}  // namespace ObjectSlots

void ThrowMissingReference(const std::type_info& type) {
    throw MissingReference(
        fmt::format("the {} behind this reference has been destroyed", DemangledName(type)));
}
