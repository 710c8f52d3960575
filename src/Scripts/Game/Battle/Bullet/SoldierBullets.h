#pragma once
// The holder of the pooled bullets; preloads one bullet of each soldier type.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class PrefabList;

class SoldierBullets : public Behaviour {
public:
    static inline Ref<SoldierBullets> Inst;

    void Start() override;

    // One copy of each soldier type's template under holder; stops with "prefab null" at a missing one.
    static void PreloadEach(GameObject* (PrefabList::*pick)(int) const, Transform& holder);

    // A bullet from the pool, filed under the holder (when there is one); "go null" when the pool gives none.
    static GameObject* Take(GameObject& prefab);
};
