/*
 * Stocks the bullet pool at scene start and hands bullets out of it. Inst, set in Start, is the
 * parent that taken bullets are filed under. The preloading helper receives the template getter as
 * a parameter, which lets the burst holder share it.
 */
#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"

#include "Platform/Core/Log.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(SoldierBullets);

void SoldierBullets::Start() {
    Inst = this;
    PreloadEach(&PrefabList::Bullet, transform());
}

void SoldierBullets::PreloadEach(GameObject* (PrefabList::*pick)(int) const, Transform& holder) {
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!prefabs) {
        Log::Error("prefab null");
        return;
    }
    for (int i = 0; i < int(prefabs->Soldiers.size()); ++i) {
        GameObject* prefab = (prefabs->*pick)(i);
        if (!prefab) {
            Log::Error("prefab null");
            return;
        }
        // Tops up to one idle copy, so soldier types that share a template do not add a second.
        BattlePool::Preload(prefab, 1, &holder);
    }
}

GameObject* SoldierBullets::Take(GameObject& prefab) {
    GameObject* go = BattlePool::Spawn(&prefab);
    if (!go) {
        Log::Error("go null");
        return nullptr;
    }
    if (SoldierBullets* holder = Inst.get()) go->transform().SetParent(&holder->transform(), true);
    return go;
}
