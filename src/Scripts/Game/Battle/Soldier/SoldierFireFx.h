#pragma once
// A muzzle flash: rides on its muzzle point and goes back to the pool after ShowTime.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierFireFx : public Behaviour {
public:
    float ShowTime = 10;
    // The muzzle point it follows.
    Ref<Transform> Target;

    void OnEnable() override;
    void FixedUpdate() override;

    static void Reflect(Fields<SoldierFireFx>& f) { f("ShowTime", &SoldierFireFx::ShowTime); }

private:
    float _time = 0;
};
