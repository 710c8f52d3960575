#pragma once
// Pair keys to positions in a list, for lookups made every physics step: open addressing with linear
// probing, so that a steady scene looks pairs up without allocating; an erase moves the rest of its run
// back rather than leaving a marker behind.
#include <cstddef>
#include <cstdint>
#include <vector>

class PairIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // The key's value, or kNone.
    uint32_t Find(uint64_t key) const;
    // Sets the key's value (not kNone), adding the key when it is new.
    void Set(uint64_t key, uint32_t value);
    void Erase(uint64_t key);
    void Clear();
    size_t size() const { return count_; }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t value = kNone;  // kNone: empty
    };
    std::vector<Slot> slots_;
    size_t count_ = 0;
    int shift_ = 64;

    size_t Home(uint64_t key) const;
    size_t Next(size_t i) const { return (i + 1) & (slots_.size() - 1); }
    void Grow();
};
