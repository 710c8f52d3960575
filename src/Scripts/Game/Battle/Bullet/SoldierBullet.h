#pragma once
// A pooled bullet of the squad: flies straight ahead at Speed for BulletTime seconds of game clock, or
// homes in on the nearest zombie ahead with the Trace effect.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Scripts/Game/Battle/Bullet/EffectType.h"

class ZombieAI;

class SoldierBullet : public Behaviour {
public:
    float BulletTime = 3;
    float Speed = 10;
    int Atk = 1;
    EffectType Effect = EffectType::None;

    // The roster type that fired it: picks its burst and the template of chain bullets.
    int RoleType = 0;
    // A chain bullet passes through the zombie that released it; none for a soldier's shot.
    Ref<ZombieAI> Cast;
    // Links of the chain so far: 0 for a soldier's shot.
    int CastCount = 0;

    void OnEnable() override;
    void FixedUpdate() override;

    // Turns the bullet to face shootPos.
    void Fire(Vector3 shootPos);
    void Dispose();
    int GetAtk() const { return Atk; }
    // The nearest zombie not behind the bullet (by z), or none.
    GameObject* FindZombie() const;

    GameObject* traceTarget() const { return _nearestEnemy.get(); }

    static void Reflect(Fields<SoldierBullet>& f) {
        f("BulletTime", &SoldierBullet::BulletTime)("Speed", &SoldierBullet::Speed)("Atk",
                                                                                    &SoldierBullet::Atk);
        f("Effect", &SoldierBullet::Effect);
        f.Method("Dispose", &SoldierBullet::Dispose);
    }

private:
    void Trace();

    float _time = 0;
    Ref<GameObject> _nearestEnemy;
    int _traceCount = 0;
};
