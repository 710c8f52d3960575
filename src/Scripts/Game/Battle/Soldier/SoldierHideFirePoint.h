#pragma once
// Hides the object it sits on when play starts (muzzle markers are for placing, not for showing).
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierHideFirePoint : public Behaviour {
public:
    void Start() override;
};
