#pragma once
// The squad controller on the squad's root: turns a held touch on the battlefield into the aim marker
// and the fire flag, and adds soldiers to the squad.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class PlayerControl : public Behaviour {
public:
    // Refused once the container holds more than this many children: the squad peaks at 32.
    static constexpr int MaxSoldier = 31;

    static inline Ref<PlayerControl> Inst;

    // True for a physics step in which the player aims at the battlefield.
    bool Fire = false;
    // The aim marker: the child "Shoot".
    Ref<Transform> ShootPosition;

    void Start() override;
    void FixedUpdate() override;

    // Adds a soldier of roster type index (−1 stands for 0); 1 when the squad is full, else 0.
    int CreateSoldier(int index);
    int GetSoldierCount() const;
    Transform* soldiers() const { return _soldiers.get(); }

private:
    Ref<Transform> _soldiers;
};
