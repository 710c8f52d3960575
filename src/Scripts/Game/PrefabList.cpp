/*
 * Publishes the scene's templates through Inst and answers lookups by soldier index. The template
 * getters go through GetSoldier, so a bad index and an unset template both come back as null.
 */
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(PrefabList);

void PrefabList::Awake() { Inst = this; }

// The pointer leads into Soldiers itself, so it must not be kept across a change of that vector's
// size.
const PzSoldier* PrefabList::GetSoldier(int index) const {
    if (index < 0 || index >= int(Soldiers.size())) return nullptr;
    return &Soldiers[size_t(index)];
}

GameObject* PrefabList::Avatar(int index) const {
    const PzSoldier* s = GetSoldier(index);
    return s ? s->Avatar.get() : nullptr;
}

GameObject* PrefabList::Bullet(int index) const {
    const PzSoldier* s = GetSoldier(index);
    return s ? s->Bullet.get() : nullptr;
}

GameObject* PrefabList::BulletBoom(int index) const {
    const PzSoldier* s = GetSoldier(index);
    return s ? s->BulletBoom.get() : nullptr;
}
