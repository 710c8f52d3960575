#pragma once
// Makes its object rise out of the ground when it appears: each time it is enabled its local
// position starts Depth below where it was authored and climbs back over Time seconds (game clock).
// A bitten person's zombie comes up this way.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class RiseIn : public Behaviour {
public:
    float Depth = 0.6f;
    float Time = 0.35f;

    static void Reflect(Fields<RiseIn>& f) { f("Depth", &RiseIn::Depth)("Time", &RiseIn::Time); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Vector3 home_;
    float elapsed_ = 0;
};
