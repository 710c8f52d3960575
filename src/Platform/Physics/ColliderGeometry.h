#pragma once
// A collider's shape placed in the world: what Bullet, bounds, debug lines and the navigation-mesh
// builder all work from, so they agree on how scale and centre apply.
#include <string>

#include "Platform/Math/Bounds.h"
#include "Platform/Physics/Collider.h"

struct WorldShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 position;       // centre of the shape
    Quaternion rotation;    // identity for upright shapes
    Vector3 halfExtents;    // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between the cap centres
    int axis = 1;
    std::string problem;  // empty when the shape can be built

    bool valid() const { return problem.empty(); }
    Vector3 axisDirection() const;  // capsule axis in world space
    Bounds bounds() const;
    Vector3 ClosestPoint(Vector3 p) const;
    // The part of the vertical line through (x, z) inside the shape; false when it misses. topNormal is the
    // outward surface normal at the top end.
    bool VerticalSpan(float x, float z, float& bottom, float& top, Vector3& topNormal) const;
};

WorldShape WorldShapeOf(const ColliderShape& shape, const Transform& t);
// Whether two valid shapes overlap; touching counts. Exact for every pair of kinds (spheres are
// capsules without a segment), so trigger pairs need no contact points.
bool Overlaps(const WorldShape& a, const WorldShape& b);
WorldShape WorldShapeOf(const Collider& c);
