#pragma once
// Lays a quarter circle of 90 marker spheres, radius 10 around its object, each turned along the arc
// and tagged "Rail".
#include <string_view>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class CurveRailCreator : public Behaviour {
public:
    static constexpr std::string_view Rail = "Rail";

    void Start() override;
    // angle in degrees: (length cos a, 0, length sin a).
    static Vector3 GetCirclePoint(float angle, float length);

    static void Reflect(Fields<CurveRailCreator>&) {}
};
