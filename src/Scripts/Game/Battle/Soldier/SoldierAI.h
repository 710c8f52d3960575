#pragma once
// A soldier of the squad: turns part of the way towards the aim marker and fires volleys from its muzzle
// points while the squad controller's fire flag is up.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierAI : public Behaviour {
public:
    Ref<Transform> LeftFirePoint;
    Ref<Transform> RightFirePoint;
    float FireTime = 0.5f;
    int RoleType = 0;

    void Start() override;
    void FixedUpdate() override;

    // One volley when the cooldown allows.
    void PzFire();
    // One shot from firePosition towards the aim marker, and its muzzle flash.
    void PzCast(GameObject* prefab, Transform* firePosition);
    void ShowFireFx(Transform* firePosition);

    static void Reflect(Fields<SoldierAI>& f) {
        f("LeftFirePoint", &SoldierAI::LeftFirePoint)("RightFirePoint", &SoldierAI::RightFirePoint);
        f("FireTime", &SoldierAI::FireTime)("RoleType", &SoldierAI::RoleType);
        f.Method("PzFire", &SoldierAI::PzFire);
    }

private:
    void TurnToAim();

    float _fireCoolingTime = 0;
};
