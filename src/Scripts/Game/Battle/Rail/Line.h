#pragma once
// One straight section of a curved rail, from curve point P0 to P1. The section holds the points
// themselves, so moving a point moves the section.
#include "Platform/Core/Transform.h"
#include "Platform/Math/Math.h"

class Line {
public:
    Ref<Transform> P0;
    // Its rotation is the heading a train turns towards while on this section.
    Ref<Transform> P1;

    Line() = default;
    Line(Ref<Transform> p0, Ref<Transform> p1) : P0(p0), P1(p1) {}

    // P0.z <= pos.z <= P1.z, ends included.
    bool ContainsProject(Vector3 pos) const;
    // The section's closest point to point in the x-z plane, with y = 0.
    Vector3 Project(Vector3 point) const;

    struct Closest {
        float x = 0;
        float y = 0;
    };
    // Distance from (px, py) to the segment (p0, p1), in single precision; closest receives the
    // segment's nearest point.
    static double FindDistanceToSegment(float px, float py, float p0X, float p0Y, float p1X, float p1Y,
                                        float& closestX, float& closestY);
};
