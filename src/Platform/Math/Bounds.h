/*
 * Stores a box as centre and half size and works out its corners when asked. Growing it by a point
 * or a box goes through the corners and back by FromMinMax, and TransformBounds fits a new box
 * around a turned one.
 */
#pragma once
#include <cmath>
#include <glm/glm.hpp>

#include "Platform/Math/Math.h"

// An axis-aligned box in world space, as colliders and renderers report their extent.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

    // A default box is a point at the origin, which then counts as included; start from the first
    // real point instead.
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // The amount is added to the full size: Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    bool Intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }

    bool operator==(const Bounds&) const = default;
};

// The box around b after a transform (translation, rotation, scale): renderers report their world
// extent this way.
inline Bounds TransformBounds(const Bounds& b, const glm::mat4& m) {
    glm::vec3 c = glm::vec3(m * glm::vec4(b.center.glm(), 1.0f));
    glm::vec3 e(0.0f);
    // Absolute values add up the reach of all three axes: a unit cube turned 45° about y reaches
    // 0.354 + 0.354 = 0.707 along x.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * b.extents[j];
    return Bounds(Vector3(c), Vector3(e) * 2.0f);
}
