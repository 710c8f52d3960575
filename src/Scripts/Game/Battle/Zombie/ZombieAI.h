#pragma once
// A zombie: health scaled by the campaign level and its wave, a walk straight at a soldier (or at the
// train), its death with coins and the kill counted, and the chain release of Flash bullets.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class HpBarUI;
class Rigidbody;
class SoldierBullet;

class ZombieAI : public Behaviour {
public:
    float Speed = 1;
    float Hp = 10;
    int Coin = 1;
    // The wave the zombie belongs to; set by the spawner.
    int Round = 0;
    // What it walks at in the Defence stage: a soldier.
    Ref<Transform> Target;

    void Start() override;
    void Update() override;

    // The chain release for Flash bullets, then the bullet's damage.
    void Hit(SoldierBullet& bullet);
    // Damage, and death at 0 health. A dead zombie takes no more hits.
    void Hit(float atk);
    // The nearest other zombie, or none.
    Transform* FindZombie() const;
    // A random soldier of the squad, hidden ones included.
    Transform* FindPeople() const;
    void ShowDeadFx();
    void ShowCoinFx();
    void EffectHandler(SoldierBullet& bullet);
    void PzCast(SoldierBullet& bullet);

    bool IsDead() const { return _dead; }
    float hp() const { return _hp; }
    float totalHp() const { return _totalHp; }

    static void Reflect(Fields<ZombieAI>& f) {
        f("Speed", &ZombieAI::Speed)("Hp", &ZombieAI::Hp)("Coin", &ZombieAI::Coin)("Target",
                                                                                   &ZombieAI::Target);
    }

private:
    void Walk();
    // Places an effect under the spawner's "DeadFxs" at the zombie.
    void PlaceFx(GameObject& fx);

    float _totalHp = 0;
    float _hp = 0;
    Ref<HpBarUI> _hpBar;
    Ref<Rigidbody> _rigidbody;
    bool _dead = false;
    // The move asked of the body and the fixed clock when it was asked: frames without a physics step
    // walk on from there instead of asking for the same step again.
    Vector3 _moveTo;
    float _movedAt = -1;
};
