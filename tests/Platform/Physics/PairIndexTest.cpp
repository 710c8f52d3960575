#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Platform/Physics/PairIndex.h"

namespace {

uint64_t Key(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

// Every key of the model is found with its value, and a few absent ones are not.
void ExpectSame(const PairIndex& index, const std::map<uint64_t, uint32_t>& model, uint32_t serials) {
    ASSERT_EQ(index.size(), model.size());
    for (uint32_t a = 0; a < serials; ++a)
        for (uint32_t b = a + 1; b < serials; ++b) {
            auto it = model.find(Key(a, b));
            const uint32_t want = it == model.end() ? PairIndex::kNone : it->second;
            ASSERT_EQ(index.Find(Key(a, b)), want) << a << "," << b;
        }
}

TEST(PairIndex, SetUpdatesAKnownKeyAndEraseOfAnAbsentKeyDoesNothing) {
    PairIndex index;
    EXPECT_EQ(index.Find(Key(1, 2)), PairIndex::kNone);
    index.Erase(Key(1, 2));
    index.Set(Key(1, 2), 7);
    index.Set(Key(1, 2), 9);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index.Find(Key(1, 2)), 9u);
    index.Erase(Key(2, 1));
    EXPECT_EQ(index.Find(Key(1, 2)), 9u);
    index.Clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.Find(Key(1, 2)), PairIndex::kNone);
}

// Random sets and erases across growth, checked against a plain map after each burst: erasing from
// the middle of a run of colliding keys must keep the keys behind it findable.
TEST(PairIndex, AgreesWithAMapThroughGrowthAndErasesInsideRuns) {
    std::mt19937 rng(5);
    PairIndex index;
    std::map<uint64_t, uint32_t> model;
    const uint32_t serials = 60;
    for (int burst = 0; burst < 40; ++burst) {
        const bool filling = burst % 4 != 3;
        for (int n = 0; n < 150; ++n) {
            const uint32_t a = rng() % serials;
            const uint32_t b = a + 1 + rng() % (serials - a);
            if (b >= serials) continue;
            const uint64_t key = Key(a, b);
            if (filling || rng() % 4 == 0) {
                const uint32_t value = rng() % 100000;
                index.Set(key, value);
                model[key] = value;
            } else {
                index.Erase(key);
                model.erase(key);
            }
        }
        ExpectSame(index, model, serials);
        if (burst % 4 == 3) {
            // Empty it key by key in the order it was filled in.
            for (auto it = model.begin(); it != model.end();) {
                index.Erase(it->first);
                it = model.erase(it);
                if (rng() % 50 == 0) ExpectSame(index, model, serials);
            }
            ExpectSame(index, model, serials);
        }
    }
}

}  // namespace
