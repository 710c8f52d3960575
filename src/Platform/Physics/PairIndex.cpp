/*
 * Maps 64-bit keys to list positions in a table whose size is a power of two. A lookup starts at
 * the key's home slot and steps forward until it meets the key or an empty slot. Set keeps at
 * least half the slots empty, which is what ends those walks, and Erase closes the gap it makes so
 * that no later key is cut off from its home.
 */
#include "Platform/Physics/PairIndex.h"

namespace {
constexpr size_t kFirstSize = 64;
}

// Fibonacci hashing: keys of neighbouring serials spread over the whole table.
size_t PairIndex::Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }

uint32_t PairIndex::Find(uint64_t key) const {
    // This also covers the table before its first growth, which has no slots to probe.
    if (count_ == 0) return kNone;
    for (size_t i = Home(key);; i = Next(i)) {
        const Slot& s = slots_[i];
        if (s.value == kNone) return kNone;
        if (s.key == key) return s.value;
    }
}

void PairIndex::Set(uint64_t key, uint32_t value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = Home(key);; i = Next(i)) {
        Slot& s = slots_[i];
        if (s.value != kNone && s.key != key) continue;
        if (s.value == kNone) ++count_;
        s = {key, value};
        return;
    }
}

void PairIndex::Erase(uint64_t key) {
    if (count_ == 0) return;
    size_t hole = Home(key);
    while (slots_[hole].key != key || slots_[hole].value == kNone) {
        if (slots_[hole].value == kNone) return;
        hole = Next(hole);
    }
    // Entries after the hole whose home is not between the hole and them move into it.
    for (size_t j = Next(hole); slots_[j].value != kNone; j = Next(j)) {
        const size_t home = Home(slots_[j].key);
        // The second case handles a run that wraps past the end of the table. With the hole at 62
        // and an entry at 1, homes 63, 0 and 1 stay, while home 62 moves.
        const bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (stays) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole].value = kNone;
    --count_;
}

void PairIndex::Clear() {
    // The slots are kept, so refilling needs no new allocation up to the same size.
    for (Slot& s : slots_) s.value = kNone;
    count_ = 0;
}

void PairIndex::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const size_t size = old.empty() ? kFirstSize : old.size() * 2;
    slots_.assign(size, Slot{});
    shift_ = 64;
    // The shift keeps just enough top bits for an index: 64 slots give 58, leaving 6 bits.
    for (size_t s = size; s > 1; s >>= 1) --shift_;
    count_ = 0;
    // Homes depend on the table size, so entries are inserted again instead of copied.
    for (const Slot& s : old)
        if (s.value != kNone) Set(s.key, s.value);
}
