#pragma once
// A rescue point: registers its object with the civilian spawner while it exists.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class CreatePoint : public Behaviour {
public:
    void Start() override;
    void OnDestroy() override;
};
