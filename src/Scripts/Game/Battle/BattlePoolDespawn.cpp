#include "Scripts/Game/Battle/BattlePoolDespawn.h"

#include "Platform/Core/Time.h"
#include "Scripts/Game/Battle/BattlePool.h"

REGISTER_COMPONENT(BattlePoolDespawn);

void BattlePoolDespawn::OnEnable() { _time = Time::time() + ShowTime; }

void BattlePoolDespawn::FixedUpdate() {
    // A copy made outside the pool is destroyed at the end of the frame; one log line is enough.
    if (_time < Time::time() && !gameObject().destroyPending()) BattlePool::Despawn(gameObject());
}
