#pragma once
// Hands its object back to the pool a fixed time (game clock) after each activation.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class BattlePoolDespawn : public Behaviour {
public:
    float ShowTime = 10;

    void OnEnable() override;
    void FixedUpdate() override;

    static void Reflect(Fields<BattlePoolDespawn>& f) { f("ShowTime", &BattlePoolDespawn::ShowTime); }

private:
    float _time = 0;
};
