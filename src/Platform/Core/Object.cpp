#include "Platform/Core/Object.h"

#include <fmt/format.h>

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

}  // namespace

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
