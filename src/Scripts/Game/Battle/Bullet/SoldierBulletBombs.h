#pragma once
// The holder of the pooled bullet bursts; preloads one burst of each soldier type.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierBulletBombs : public Behaviour {
public:
    static inline Ref<SoldierBulletBombs> Inst;

    void Start() override;
};
