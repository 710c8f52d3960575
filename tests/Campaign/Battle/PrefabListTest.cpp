/*
 * Checks the edges of the soldier type lookup: with n types, indices -1 and n give null from each
 * getter, while n - 1 gives the last entry.
 */
#include "BattleWorld.h"

namespace {

using PrefabListTest = BattleTest;

TEST_F(PrefabListTest, IndicesOutsideTheSoldierTypesGiveNone) {
    PrefabList& p = Prefabs();
    EXPECT_EQ(PrefabList::Inst.get(), &p);
    const int n = int(p.Soldiers.size());
    for (int index : {-1, n}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(p.GetSoldier(index), nullptr);
        EXPECT_EQ(p.Avatar(index), nullptr);
        EXPECT_EQ(p.Bullet(index), nullptr);
        EXPECT_EQ(p.BulletBoom(index), nullptr);
    }
    EXPECT_EQ(p.GetSoldier(n - 1), &p.Soldiers.back());
    EXPECT_EQ(p.Bullet(n - 1), p.Soldiers.back().Bullet.get());
}

}  // namespace
