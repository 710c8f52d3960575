/*
 * Places the spheres as children at one-degree steps from 0 to 89, in this object's local space,
 * so the whole arc moves and turns with it.
 */
#include "Scripts/Game/CurveRailCreator.h"

#include <cmath>
#include <string>

#include "Platform/Render/Primitive.h"

REGISTER_COMPONENT(CurveRailCreator);

void CurveRailCreator::Start() {
    for (int i = 0; i < 90; ++i) {
        GameObject& marker = CreatePrimitive(PrimitiveType::Sphere);
        marker.transform().SetParent(&transform(), true);
        marker.transform().SetLocalPosition(GetCirclePoint(float(i), 10));
        marker.transform().SetLocalEulerAngles({0, float(-i), 0});
        marker.SetTag(std::string(Rail));
    }
}

Vector3 CurveRailCreator::GetCirclePoint(float angle, float length) {
    // Degrees to radians: angle 60 with length 10 gives about (5, 0, 8.66).
    const float a = angle / 180 * 3.1415927f;
    return {length * std::cos(a), 0, length * std::sin(a)};
}
