#include "Platform/Physics/ColliderGeometry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Platform/Core/Transform.h"

namespace {

bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 AxisVector(int axis) { return axis == 0 ? Vector3::right() : axis == 2 ? Vector3::forward() : Vector3::up(); }

// Closest point to p on the segment a-b.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 1e-12f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    return a + ab * t;
}

}  // namespace

Vector3 WorldShape::axisDirection() const { return rotation * AxisVector(axis); }

WorldShape WorldShapeOf(const ColliderShape& s, const Transform& t) {
    WorldShape w;
    w.kind = s.kind;
    w.axis = s.axis;
    const Vector3 scale = Abs(t.lossyScale());
    w.position = t.TransformPoint(s.center);
    w.rotation = s.upright ? Quaternion::identity() : t.rotation();
    if (!w.position.isFinite() || !Finite(w.rotation) || !scale.isFinite()) {
        w.problem = fmt::format("its position {} is not a finite number", ToString(w.position));
        return w;
    }
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            w.halfExtents = Vector3::Scale(s.size, scale) * 0.5f;
            if (!(w.halfExtents.x > 0 && w.halfExtents.y > 0 && w.halfExtents.z > 0) || !w.halfExtents.isFinite())
                w.problem = fmt::format("its size {} (scaled {}) is degenerate", ToString(s.size),
                                        ToString(w.halfExtents * 2.0f));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            w.radius = s.radius * std::max({scale.x, scale.y, scale.z});
            if (!(w.radius > 0) || !std::isfinite(w.radius))
                w.problem = fmt::format("its radius {} (scaled {}) is degenerate", s.radius, w.radius);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            if (s.axis < 0 || s.axis > 2) {
                w.problem = fmt::format("its direction {} is not 0 (x), 1 (y) or 2 (z)", s.axis);
                break;
            }
            float along = scale[s.axis];
            float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
            w.radius = s.radius * across;
            float halfHeight = s.height * along * 0.5f;
            if (!(w.radius > 0) || !std::isfinite(w.radius) || !(halfHeight >= 0) || !std::isfinite(halfHeight)) {
                w.problem = fmt::format("its radius {} and height {} are degenerate", s.radius, s.height);
                break;
            }
            w.halfSegment = std::max(0.0f, halfHeight - w.radius);
            break;
        }
    }
    return w;
}

WorldShape WorldShapeOf(const Collider& c) { return WorldShapeOf(c.shape(), c.transform()); }

Bounds WorldShape::bounds() const {
    switch (kind) {
        case ColliderShape::Kind::Box: {
            // Extents of a rotated box: the absolute rotation matrix applied to the half extents.
            Vector3 ax = rotation * Vector3(halfExtents.x, 0, 0);
            Vector3 ay = rotation * Vector3(0, halfExtents.y, 0);
            Vector3 az = rotation * Vector3(0, 0, halfExtents.z);
            Vector3 e = Abs(ax) + Abs(ay) + Abs(az);
            return Bounds(position, e * 2.0f);
        }
        case ColliderShape::Kind::Sphere: return Bounds(position, Vector3::one() * (radius * 2.0f));
        case ColliderShape::Kind::Capsule: {
            Vector3 e = Abs(axisDirection() * halfSegment) + Vector3::one() * radius;
            return Bounds(position, e * 2.0f);
        }
    }
    return Bounds(position, Vector3::zero());
}

Vector3 WorldShape::ClosestPoint(Vector3 p) const {
    switch (kind) {
        case ColliderShape::Kind::Box: {
            Vector3 local = Quaternion::Inverse(rotation) * (p - position);
            local = Vector3::Max(-halfExtents, Vector3::Min(halfExtents, local));
            return position + rotation * local;
        }
        case ColliderShape::Kind::Sphere: {
            Vector3 d = p - position;
            float len = d.magnitude();
            return len <= radius ? p : position + d * (radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 a = position - axisDirection() * halfSegment, b = position + axisDirection() * halfSegment;
            Vector3 c = ClosestOnSegment(a, b, p);
            Vector3 d = p - c;
            float len = d.magnitude();
            return len <= radius ? p : c + d * (radius / len);
        }
    }
    return position;
}

bool WorldShape::VerticalSpan(float x, float z, float& bottom, float& top, Vector3& topNormal) const {
    switch (kind) {
        case ColliderShape::Kind::Box: {
            // Slabs in the box's own frame along the line (x, t, z).
            Quaternion inv = Quaternion::Inverse(rotation);
            Vector3 o = inv * (Vector3(x, position.y, z) - position);
            Vector3 d = inv * Vector3::up();
            float tmin = -1e30f, tmax = 1e30f;
            Vector3 exitNormal = Vector3::up();
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < 1e-8f) {
                    if (std::fabs(o[i]) > halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-halfExtents[i] - o[i]) / d[i], t2 = (halfExtents[i] - o[i]) / d[i];
                float sign = 1.0f;
                if (t1 > t2) std::swap(t1, t2), sign = -1.0f;
                tmin = std::max(tmin, t1);
                if (t2 < tmax) {
                    tmax = t2;
                    Vector3 n;
                    n[i] = sign;
                    exitNormal = n;
                }
            }
            if (tmin > tmax) return false;
            bottom = position.y + tmin;
            top = position.y + tmax;
            topNormal = rotation * exitNormal;
            return true;
        }
        case ColliderShape::Kind::Sphere: {
            float dx = x - position.x, dz = z - position.z;
            float h2 = radius * radius - dx * dx - dz * dz;
            if (h2 < 0) return false;
            float h = std::sqrt(h2);
            bottom = position.y - h;
            top = position.y + h;
            topNormal = Vector3(dx, h, dz) / radius;
            return true;
        }
        case ColliderShape::Kind::Capsule: {
            // The distance to the axis segment is convex along the line: find its minimum, then the two
            // crossings of the radius by bisection.
            Vector3 a = position - axisDirection() * halfSegment, b = position + axisDirection() * halfSegment;
            auto dist = [&](float y) { return (Vector3(x, y, z) - ClosestOnSegment(a, b, Vector3(x, y, z))).magnitude(); };
            float lo = std::min(a.y, b.y) - radius, hi = std::max(a.y, b.y) + radius;
            float l = lo, h = hi;
            for (int i = 0; i < 60; ++i) {
                float m1 = l + (h - l) / 3, m2 = h - (h - l) / 3;
                if (dist(m1) < dist(m2)) h = m2;
                else l = m1;
            }
            float best = (l + h) * 0.5f;
            if (dist(best) > radius) return false;
            auto cross = [&](float inside, float outside) {
                for (int i = 0; i < 40; ++i) {
                    float m = (inside + outside) * 0.5f;
                    if (dist(m) <= radius) inside = m;
                    else outside = m;
                }
                return inside;
            };
            bottom = cross(best, lo - 1e-3f);
            top = cross(best, hi + 1e-3f);
            Vector3 p(x, top, z);
            Vector3 n = p - ClosestOnSegment(a, b, p);
            topNormal = n.sqrMagnitude() > 1e-12f ? n.normalized() : Vector3::up();
            return true;
        }
    }
    return false;
}
