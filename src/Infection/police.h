#pragma once
// A police officer: stands where it was placed, turns toward the nearest zombie (or the player's
// zombie when no zombie is near) and fires a bullet every atkCD seconds while the target is in range.
#include "Infection/EngineParts.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class police : public Behaviour {
public:
    float atkDist = 0;
    float atkCD = 0;
    Ref<GameObject> bullet;  // shots load the template at "bullet"; this one is kept for data
    Ref<Transform> firePoint;
    Ref<Animator> ani;
    bool beginDO = false;

    void Start() override;
    void FixedUpdate() override;

    Ref<GameObject> FindClosestEnemy();
    void die(float dieTime);

    // What the officer aims at, and whether it was bitten (tests and the bot read them).
    Ref<Transform> aim() const { return target; }
    bool bitten() const { return dieDO; }

    static void Reflect(Fields<police>& f) {
        f("atkDist", &police::atkDist)("atkCD", &police::atkCD)("bullet", &police::bullet);
        f("firePoint", &police::firePoint)("ani", &police::ani)("beginDO", &police::beginDO);
        f.Method("die", &police::die);
    }

private:
    Routine waitDie(float dieTime);

    Ref<GameObject> player;
    Ref<Transform> target;
    float timeTemp = 0;
    bool dieDO = false;
    Ref<GameObject> closest;
};
