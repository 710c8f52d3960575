/*
 * Times a pooled muzzle flash and keeps it on its muzzle; if the muzzle is gone, the flash stays
 * where it was until its time is up.
 */
#include "Scripts/Game/Battle/Soldier/SoldierFireFx.h"

#include "Platform/Core/Time.h"
#include "Scripts/Game/Battle/BattlePool.h"

REGISTER_COMPONENT(SoldierFireFx);

// Set on enabling, not in Start, so a flash reused from the pool gets a full ShowTime again.
void SoldierFireFx::OnEnable() { _time = Time::time() + ShowTime; }

void SoldierFireFx::FixedUpdate() {
    if (_time < Time::time()) {
        BattlePool::Despawn(gameObject());
        return;
    }
    // Stays on the muzzle while the soldier turns.
    if (Transform* target = Target.get())
        transform().SetPositionAndRotation(target->position(), target->rotation());
}
