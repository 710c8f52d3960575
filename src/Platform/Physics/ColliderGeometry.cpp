/*
 * Places local collider shapes in the world and answers geometric questions about the result.
 * WorldShapeOf applies the transform and records a problem text when the shape cannot be built;
 * the other functions expect a shape without one. Spheres and capsules are both treated as a core
 * segment with a radius, so the overlap tests reduce to segment distances, with a separate axis
 * test for two boxes. Bounds, closest points and vertical spans are worked out from the placed
 * shape alone, without a physics world.
 */
#include "Platform/Physics/ColliderGeometry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "Platform/Core/Transform.h"

namespace {

bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Numbers other than 0 and 2 fall back to the y axis.
Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::right() : axis == 2 ? Vector3::forward() : Vector3::up();
}

// Closest point to p on the segment a-b.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment of almost no length would divide by nearly zero, so its start point is used
    // instead. Clamping keeps the result between the ends.
    float t = len2 > 1e-12f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    return a + ab * t;
}

// Squared distance between the segments p1-q1 and p2-q2 (the closest points of both, clamped to the ends).
float SegmentSegmentDistanceSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    constexpr float kEps = 1e-12f;
    float s = 0, t = 0;
    // Either segment may be a single point, as a sphere's core is. These cases are split off
    // because the general solution divides by both squared lengths.
    if (a <= kEps && e <= kEps) return r.sqrMagnitude();
    if (a <= kEps) {
        t = Mathf::Clamp01(f / e);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEps) {
            s = Mathf::Clamp01(-c / a);
        } else {
            const float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Parallel segments make the denominator vanish. Any starting s will do then, so 0 is
            // taken and the steps below find the matching t.
            s = denom > kEps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t falls outside its segment, it is fixed at that end and s is solved again as
            // the point of the first segment nearest to that end. Clamping t alone would leave s
            // belonging to a point that is no longer used.
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

float PointBoxDistanceSq(Vector3 p, Vector3 half) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond a face counts, so a point inside the box has distance 0. With half
        // extents of 1, the point (3, 0.5, 0) exceeds x by 2 and gives 4.
        float excess = std::fabs(p[i]) - half[i];
        if (excess > 0) d += excess * excess;
    }
    return d;
}

// Squared distance from the box around the segment a-b to a box centred at the origin: no point of the
// segment is nearer.
float BoxGapSq(Vector3 a, Vector3 b, Vector3 half) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        // At most one of the two differences is positive: the segment's box lies beyond the
        // positive face or beyond the negative one. Zero wins when the ranges overlap on this
        // axis.
        const float gap = std::max({0.0f, std::min(a[i], b[i]) - half[i], -half[i] - std::max(a[i], b[i])});
        d += gap * gap;
    }
    return d;
}

// Squared distance from the segment a-b to a box centred at the origin (both in the box's frame). The
// distance to a convex set is convex along a line, so a golden-section search finds its minimum.
float SegmentBoxDistanceSq(Vector3 a, Vector3 b, Vector3 half) {
    const Vector3 d = b - a;
    auto at = [&](float t) { return PointBoxDistanceSq(a + d * t, half); };
    if (d.sqrMagnitude() < 1e-12f) return at(0);
    constexpr float kGolden = 0.6180339887f;
    float lo = 0, hi = 1;
    // The golden ratio lets one of the two inner samples be reused after each cut. From 0 to 1
    // they sit at 0.382 and 0.618; if the left one is nearer, the range becomes 0 to 0.618, the
    // old 0.382 serves as the right sample and only 0.236 is evaluated anew.
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        // No squared distance is below zero, so a sample inside the box settles the search.
        if (f1 == 0 || f2 == 0) return 0;
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    // The inner samples approach the ends but never land on them, so both ends are measured as
    // well.
    return std::min({f1, f2, at(0), at(1)});
}

// Separating-axis test of two oriented boxes: the faces of each and the nine edge cross products.
bool BoxesOverlap(const WorldShape& A, const WorldShape& B) {
    const glm::mat3 ma = glm::mat3_cast(A.rotation.glm()), mb = glm::mat3_cast(B.rotation.glm());
    // The columns of a rotation matrix are the box's own axes in world space.
    const Vector3 ua[3] = {Vector3(ma[0]), Vector3(ma[1]), Vector3(ma[2])};
    const Vector3 ub[3] = {Vector3(mb[0]), Vector3(mb[1]), Vector3(mb[2])};
    const Vector3 ea = A.halfExtents, eb = B.halfExtents;
    float R[3][3], AbsR[3][3];
    // The small term keeps near-parallel edges, whose cross products vanish, from giving false separations.
    constexpr float kEps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds B's axes expressed in A's frame. All the tests below use it, so no cross
            // product has to be formed.
            R[i][j] = Vector3::Dot(ua[i], ub[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    const Vector3 d = B.position - A.position;
    const float t[3] = {Vector3::Dot(d, ua[0]), Vector3::Dot(d, ua[1]), Vector3::Dot(d, ua[2])};
    // Along a face axis of A, the boxes are apart when the centre distance exceeds the sum of both
    // projected half sizes. Two aligned boxes with half extents of 1 separate once the centres are
    // more than 2 apart, give or take the small term.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2])
            return false;
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        // The axis here is the cross product of A's axis i and B's axis j. An edge direction
        // projects to nothing on it, so only the other two axes of each box add to the radii. It
        // is not normalised, which is harmless because both sides of the comparison scale with its
        // length.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// The core segment of a sphere (a point) or a capsule.
void CoreSegment(const WorldShape& s, Vector3& a, Vector3& b) {
    if (s.kind == ColliderShape::Kind::Capsule) {
        Vector3 half = s.axisDirection() * s.halfSegment;
        a = s.position - half;
        b = s.position + half;
    } else {
        a = b = s.position;
    }
}

}  // namespace

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    using Kind = ColliderShape::Kind;
    // Crowds are spheres: the segment test below, whose segments have no length here, gives exactly this.
    if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) {
        // Comparing squares avoids a square root, and the equality makes touching count.
        const float r = a.radius + b.radius;
        return (a.position - b.position).sqrMagnitude() <= r * r;
    }
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
    if (a.kind == Kind::Box || b.kind == Kind::Box) {
        const WorldShape& box = a.kind == Kind::Box ? a : b;
        const WorldShape& round = a.kind == Kind::Box ? b : a;
        Vector3 p, q;
        CoreSegment(round, p, q);
        // In the box's own frame the box is axis-aligned and centred at the origin, which the
        // distance helpers require. The a and b declared next are segment ends and hide the shape
        // parameters of the same names.
        const Quaternion inv = Quaternion::Inverse(box.rotation);
        const Vector3 a = inv * (p - box.position), b = inv * (q - box.position);
        const float r2 = round.radius * round.radius;
        // Shortcuts that decide as the search would, without it: the search's answer includes both ends
        // (the far one as it computes it), and can be no nearer than the gap between the box and the
        // segment's own box. A shape resting on the ground is decided here every step.
        if (PointBoxDistanceSq(a, box.halfExtents) <= r2 ||
            PointBoxDistanceSq(a + (b - a) * 1.0f, box.halfExtents) <= r2)
            return true;
        if (BoxGapSq(a, b, box.halfExtents) > r2) return false;
        return SegmentBoxDistanceSq(a, b, box.halfExtents) <= r2;
    }
    Vector3 p1, q1, p2, q2;
    CoreSegment(a, p1, q1);
    CoreSegment(b, p2, q2);
    const float r = a.radius + b.radius;
    return SegmentSegmentDistanceSq(p1, q1, p2, q2) <= r * r;
}

Vector3 WorldShape::axisDirection() const { return rotation * AxisVector(axis); }

WorldShape WorldShapeOf(const ColliderShape& s, const Transform& t) {
    WorldShape w;
    w.kind = s.kind;
    w.axis = s.axis;
    // A mirrored object has negative scale; the absolute value keeps its sizes positive.
    const Vector3 scale = Abs(t.lossyScale());
    w.position = t.TransformPoint(s.center);
    w.rotation = s.upright ? Quaternion::identity() : t.rotation();
    // A bad position, rotation or scale ends the work here, before any size is derived from it.
    if (!w.position.isFinite() || !Finite(w.rotation) || !scale.isFinite()) {
        w.problem = fmt::format("its position {} is not a finite number", ToString(w.position));
        return w;
    }
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            w.halfExtents = Vector3::Scale(s.size, scale) * 0.5f;
            // The comparison is written as a negated "greater than" so that NaN, which fails every
            // comparison, is also reported.
            if (!(w.halfExtents.x > 0 && w.halfExtents.y > 0 && w.halfExtents.z > 0) ||
                !w.halfExtents.isFinite())
                w.problem = fmt::format("its size {} (scaled {}) is degenerate", ToString(s.size),
                                        ToString(w.halfExtents * 2.0f));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 under
            // scale (1, 2, 3) becomes 1.5.
            w.radius = s.radius * std::max({scale.x, scale.y, scale.z});
            if (!(w.radius > 0) || !std::isfinite(w.radius))
                w.problem = fmt::format("its radius {} (scaled {}) is degenerate", s.radius, w.radius);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // The axis indexes the scale below, so it has to be checked first.
            if (s.axis < 0 || s.axis > 2) {
                w.problem = fmt::format("its direction {} is not 0 (x), 1 (y) or 2 (z)", s.axis);
                break;
            }
            float along = scale[s.axis];
            // The height follows the scale along the capsule's axis, while the radius follows the
            // larger of the two scales across it.
            float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
            w.radius = s.radius * across;
            float halfHeight = s.height * along * 0.5f;
            if (!(w.radius > 0) || !std::isfinite(w.radius) || !(halfHeight >= 0) ||
                !std::isfinite(halfHeight)) {
                w.problem = fmt::format("its radius {} and height {} are degenerate", s.radius, s.height);
                break;
            }
            // The caps are part of the height: height 2 and radius 0.5 leave a half segment of
            // 0.5. A capsule shorter than its two caps ends up with 0 and acts as a sphere.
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
            // Adding the absolute edge vectors gives the reach on each world axis. A unit cube
            // turned 45 degrees about y reaches 0.354 + 0.354 = 0.707 along x, so its bounds are
            // 1.414 wide.
            Vector3 e = Abs(ax) + Abs(ay) + Abs(az);
            return Bounds(position, e * 2.0f);
        }
        case ColliderShape::Kind::Sphere:
            return Bounds(position, Vector3::one() * (radius * 2.0f));
        case ColliderShape::Kind::Capsule: {
            // The caps reach one radius in all directions, so only the segment part depends on the
            // rotation.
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
            // Clamping in the box's frame leaves an inside point where it is and moves an outside
            // one onto the surface.
            local = Vector3::Max(-halfExtents, Vector3::Min(halfExtents, local));
            return position + rotation * local;
        }
        case ColliderShape::Kind::Sphere: {
            Vector3 d = p - position;
            float len = d.magnitude();
            // Returning inside points early also keeps the centre itself, where the length is 0,
            // away from the division, because a valid radius is positive.
            return len <= radius ? p : position + d * (radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            Vector3 a = position - axisDirection() * halfSegment,
                    b = position + axisDirection() * halfSegment;
            Vector3 c = ClosestOnSegment(a, b, p);
            Vector3 d = p - c;
            float len = d.magnitude();
            return len <= radius ? p : c + d * (radius / len);
        }
    }
    return position;
}

// The outputs are written only when the line hits, so a caller must not read them after false.
bool WorldShape::VerticalSpan(float x, float z, float& bottom, float& top, Vector3& topNormal) const {
    switch (kind) {
        case ColliderShape::Kind::Box: {
            // Slabs in the box's own frame along the line (x, t, z).
            Quaternion inv = Quaternion::Inverse(rotation);
            // The line starts at the height of the box's centre and its direction has unit length,
            // so t is the world height above the centre. An unrotated box with half height 1 gives
            // t from -1 to 1.
            Vector3 o = inv * (Vector3(x, position.y, z) - position);
            Vector3 d = inv * Vector3::up();
            float tmin = -1e30f, tmax = 1e30f;
            Vector3 exitNormal = Vector3::up();
            for (int i = 0; i < 3; ++i) {
                // The line runs parallel to this pair of faces: it either misses the box or is not
                // limited by them.
                if (std::fabs(d[i]) < 1e-8f) {
                    if (std::fabs(o[i]) > halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-halfExtents[i] - o[i]) / d[i], t2 = (halfExtents[i] - o[i]) / d[i];
                // The sign tells which of the two faces the line leaves through: the positive one,
                // unless the crossings had to be swapped.
                float sign = 1.0f;
                if (t1 > t2) std::swap(t1, t2), sign = -1.0f;
                tmin = std::max(tmin, t1);
                // The line leaves the box at the first exit among the axes, so that face supplies
                // the normal.
                if (t2 < tmax) {
                    tmax = t2;
                    Vector3 n;
                    n[i] = sign;
                    exitNormal = n;
                }
            }
            // The line entered one slab only after leaving another, so it was never inside all of
            // them at once.
            if (tmin > tmax) return false;
            bottom = position.y + tmin;
            top = position.y + tmax;
            topNormal = rotation * exitNormal;
            return true;
        }
        case ColliderShape::Kind::Sphere: {
            float dx = x - position.x, dz = z - position.z;
            // This is the squared half length of the chord. With radius 1 and an offset of 0.6
            // along x it is 0.64, so the span reaches 0.8 either side of the centre and the top
            // normal is (0.6, 0.8, 0).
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
            Vector3 a = position - axisDirection() * halfSegment,
                    b = position + axisDirection() * halfSegment;
            auto dist = [&](float y) {
                return (Vector3(x, y, z) - ClosestOnSegment(a, b, Vector3(x, y, z))).magnitude();
            };
            // No point of the capsule lies outside this height range, so the minimum is sought
            // within it.
            float lo = std::min(a.y, b.y) - radius, hi = std::max(a.y, b.y) + radius;
            float l = lo, h = hi;
            // Each round drops the third next to the farther sample, which cannot hold the minimum
            // of a convex function. Sixty rounds shrink the range until float precision is the
            // limit.
            for (int i = 0; i < 60; ++i) {
                float m1 = l + (h - l) / 3, m2 = h - (h - l) / 3;
                if (dist(m1) < dist(m2))
                    h = m2;
                else
                    l = m1;
            }
            float best = (l + h) * 0.5f;
            // If even the nearest height is farther than the radius, the line misses the capsule.
            if (dist(best) > radius) return false;
            // The first argument must be within the radius and stays so through each halving.
            // Returning that end means the reported crossing still counts as part of the capsule.
            auto cross = [&](float inside, float outside) {
                for (int i = 0; i < 40; ++i) {
                    float m = (inside + outside) * 0.5f;
                    if (dist(m) <= radius)
                        inside = m;
                    else
                        outside = m;
                }
                return inside;
            };
            // The outer ends are pushed slightly past the range so that bisection starts from a
            // point outside the capsule.
            bottom = cross(best, lo - 1e-3f);
            top = cross(best, hi + 1e-3f);
            Vector3 p(x, top, z);
            // The normal points from the nearest point of the core segment to the surface, which
            // is right for both the caps and the side.
            Vector3 n = p - ClosestOnSegment(a, b, p);
            topNormal = n.sqrMagnitude() > 1e-12f ? n.normalized() : Vector3::up();
            return true;
        }
    }
    return false;
}
