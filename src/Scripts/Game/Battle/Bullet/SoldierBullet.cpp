#include "Scripts/Game/Battle/Bullet/SoldierBullet.h"

#include "Platform/Core/Time.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"

REGISTER_COMPONENT(SoldierBullet);

namespace {
// How fast a homing bullet turns: the share of the remaining turn per second.
constexpr float kTraceTurnRate = 10;
}  // namespace

void SoldierBullet::OnEnable() {
    Cast = nullptr;
    CastCount = 0;
    _time = Time::time() + BulletTime;
    // A bullet taken again from the pool starts a fresh flight: no target kept from the last one.
    _nearestEnemy = nullptr;
    _traceCount = 0;
}

void SoldierBullet::FixedUpdate() {
    if (_time < Time::time()) {
        BattlePool::Despawn(gameObject());
        return;
    }
    if (Effect == EffectType::Trace) Trace();
    transform().Translate(Vector3::forward() * (Speed * Time::deltaTime()));
}

void SoldierBullet::Trace() {
    // Homing acts on every second step.
    if (++_traceCount % 2 == 1) return;
    if (!_nearestEnemy) _nearestEnemy = FindZombie();
    GameObject* target = _nearestEnemy.get();
    if (!target) return;
    Vector3 d = target->transform().position() - transform().position();
    d.y = 0;
    if (d.sqrMagnitude() < Mathf::Epsilon) return;
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(d),
                                              kTraceTurnRate * Time::deltaTime()));
}

void SoldierBullet::Fire(Vector3 shootPos) { transform().LookAt(shootPos); }

void SoldierBullet::Dispose() { BattlePool::Despawn(gameObject()); }

GameObject* SoldierBullet::FindZombie() const {
    ZombieCreate* spawner = ZombieCreate::Inst.get();
    Transform* zombies = spawner ? spawner->GetZombies() : nullptr;
    if (!zombies) return nullptr;
    const Vector3 here = transform().position();
    GameObject* best = nullptr;
    float bestDist = 0;
    for (Transform* child : zombies->children()) {
        GameObject& z = child->gameObject();
        if (z.destroyPending()) continue;  // dead, only waiting for the end of the frame
        const Vector3 p = child->position();
        if (p.z < here.z) continue;  // behind the bullet
        const float dist = (p - here).sqrMagnitude();
        if (!best || dist < bestDist) {
            best = &z;
            bestDist = dist;
        }
    }
    return best;
}
