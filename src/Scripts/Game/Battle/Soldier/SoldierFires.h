#pragma once
// The holder under which muzzle flashes are pooled; preloads five of them.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierFires : public Behaviour {
public:
    static constexpr int PreloadCount = 5;
    static inline Ref<SoldierFires> Inst;

    void Start() override;
};
