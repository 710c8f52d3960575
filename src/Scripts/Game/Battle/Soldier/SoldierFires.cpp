/*
 * Publishes the flash holder and fills the pool under it before the first shots need it.
 */
#include "Scripts/Game/Battle/Soldier/SoldierFires.h"

#include "Platform/Core/Log.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(SoldierFires);

void SoldierFires::Start() {
    // Set before the prefab check, so SoldierAI can still parent flashes here if preloading fails.
    Inst = this;
    GameObject* prefab = PrefabList::Inst ? PrefabList::Inst->FireFx.get() : nullptr;
    if (!prefab) {
        Log::Error("prefab null");
        return;
    }
    BattlePool::Preload(prefab, PreloadCount, &transform());
}
