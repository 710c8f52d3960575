/*
 * Checks the overlap test between boxes, spheres and capsules on bare shape values, with no
 * physics world involved. Three builders fill a WorldShape for each kind, and a table of pairs
 * with known answers is run through Overlaps in both argument orders. Touching counts as
 * overlapping. A second test compares the sphere pair's answer with the one for a capsule of zero
 * length, at distances where rounding decides.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"
#include "Platform/Physics/ColliderGeometry.h"

namespace {

// Takes the full size, like the colliders do, and stores half of it; a size of 1 reaches 0.5 from
// the centre.
WorldShape Box(Vector3 at, Vector3 size, Quaternion q = Quaternion::identity()) {
    WorldShape s;
    s.kind = ColliderShape::Kind::Box;
    s.position = at;
    s.rotation = q;
    s.halfExtents = size * 0.5f;
    return s;
}

WorldShape Sphere(Vector3 at, float radius) {
    WorldShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.position = at;
    s.radius = radius;
    return s;
}

// Total length 2·(half + radius) along the axis (0 x, 1 y, 2 z).
WorldShape Capsule(Vector3 at, float radius, float half, int axis = 1) {
    WorldShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.position = at;
    s.radius = radius;
    s.halfSegment = half;
    s.axis = axis;
    return s;
}

struct OverlapCase {
    const char* label;
    WorldShape a, b;
    bool overlaps;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.label; }

class ShapeOverlap : public testing::TestWithParam<OverlapCase> {};

// Overlap does not depend on the order of the shapes, but the code that answers may, so both
// orders are asked.
TEST_P(ShapeOverlap, AgreesWithTheGeometryBothWaysRound) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.label;
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.label << " (swapped)";
}

// Turned by 45 degrees about y, a unit box points a vertical edge along x, 0.7071 from its centre.
const Quaternion kYaw45 = Quaternion::Euler(0, 45, 0);
// A turned unit box and a straight one meet at a centre distance of 0.5 + 0.7071 = 1.2071; the two
// corner cases lie 0.01 to either side of it.
const float kHalfDiagonal = 0.70710678f;  // of a unit square

// Margins are small on purpose. The crossed edges meet at 2 · 0.7071 = 1.4142, between 1.40 and
// 1.42. The sphere off the corner is 0.3 · √3 = 0.52 away with a radius of 0.5, though its
// bounding box would overlap. The capsule ends reach down to 3.0 - 2.2 - 0.4 = 0.4 and 3.2 - 2.2 -
// 0.4 = 0.6, around the box top at 0.5. The sphere past the cap is 0.8 · √2 = 1.13 from the
// segment's end, more than the radii's sum of 0.8.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeOverlap,
    testing::Values(
        OverlapCase{"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({1.01f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"boxes touching face to face", Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}),
                    true},
        OverlapCase{"box inside a box", Box({0, 0, 0}, {4, 4, 4}), Box({0.5f, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"turned box whose corner reaches in", Box({0, 0, 0}, {1, 1, 1}, kYaw45),
                    Box({0.5f + kHalfDiagonal - 0.01f, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"turned box whose corner stops short", Box({0, 0, 0}, {1, 1, 1}, kYaw45),
                    Box({0.5f + kHalfDiagonal + 0.01f, 0, 0}, {1, 1, 1}), false},
        // Two boxes turned about different axes: their face axes all overlap, only an edge pair separates.
        OverlapCase{"crossed edges apart", Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0)),
                    Box({0, 1.42f, 0.0f}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), false},
        OverlapCase{"crossed edges meeting", Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0)),
                    Box({0, 1.40f, 0.0f}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), true},
        OverlapCase{"sphere off a box corner", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.3f, 1.3f, 1.3f}, 0.5f),
                    false},
        OverlapCase{"sphere touching a box face", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.5f, 0, 0}, 0.5f),
                    true},
        OverlapCase{"sphere at a box centre", Box({0, 0, 0}, {2, 2, 2}), Sphere({0, 0, 0}, 0.1f), true},
        OverlapCase{"capsule grazing a box side", Box({0, 0, 0}, {1, 1, 1}), Capsule({0.95f, 0, 0}, 0.5f, 2),
                    true},
        OverlapCase{"capsule just off a box side", Box({0, 0, 0}, {1, 1, 1}), Capsule({1.01f, 0, 0}, 0.5f, 2),
                    false},
        OverlapCase{"capsule passing a box corner", Box({0, 0, 0}, {1, 1, 1}),
                    Capsule({1.0f, 0, 1.0f}, 0.2f, 5, 1), false},
        OverlapCase{"capsule lying across a box top", Box({0, 0, 0}, {1, 1, 1}),
                    Capsule({0, 0.9f, 0}, 0.4f, 3, 0), true},
        OverlapCase{"capsule end reaching a box", Box({0, 0, 0}, {1, 1, 1}),
                    Capsule({0, 3.0f, 0}, 0.4f, 2.2f, 1), true},
        OverlapCase{"capsule end short of a box", Box({0, 0, 0}, {1, 1, 1}),
                    Capsule({0, 3.2f, 0}, 0.4f, 2.2f, 1), false},
        OverlapCase{"spheres touching", Sphere({0, 0, 0}, 1), Sphere({1.5f, 0, 0}, 0.5f), true},
        OverlapCase{"spheres apart", Sphere({0, 0, 0}, 1), Sphere({1.6f, 0, 0}, 0.5f), false},
        OverlapCase{"parallel capsules side by side", Capsule({0, 0, 0}, 0.5f, 1),
                    Capsule({0.99f, 0.5f, 0}, 0.5f, 1), true},
        OverlapCase{"crossed capsules apart", Capsule({0, 0, 0}, 0.3f, 2, 0),
                    Capsule({0, 0.7f, 0}, 0.3f, 2, 2), false},
        OverlapCase{"sphere by a capsule's side", Capsule({0, 0, 0}, 0.5f, 1), Sphere({0.9f, 0.8f, 0}, 0.5f),
                    true},
        OverlapCase{"sphere past a capsule's cap", Capsule({0, 0, 0}, 0.5f, 1), Sphere({0.8f, 1.8f, 0}, 0.3f),
                    false}),
    ByLabel());

// Two spheres are decided by their centres' distance; the answer must be the one a sphere gets against a
// capsule without a segment (the general test), to the last bit, right at the touching distance too.
TEST(ShapeOverlap, SpheresAgreeWithTheSegmentTestAtTheTouchingDistance) {
    // Counts both outcomes, to prove at the end that the distances really fell on both sides of
    // the limit.
    int touching = 0, apart = 0;
    for (int i = 0; i < 2000; ++i) {
        // 37 and 53 share no factor, so the pair of radii repeats only after 1961 rounds.
        const float ra = 0.2f + 0.013f * float(i % 37), rb = 0.3f + 0.007f * float(i % 53);
        // The x and z parts are a sine and cosine of the same angle, so the vector is never zero
        // and can be normalised.
        const Vector3 dir =
            Vector3(std::sin(float(i)), 0.3f * std::cos(float(3 * i)), std::cos(float(i))).normalized();
        // Distances straddling ra + rb by a few units in the last place.
        const float d = (ra + rb) * (1.0f + float(i % 9 - 4) * 1e-7f);
        // Moving the pair away from the origin brings the rounding of the coordinates into play.
        const Vector3 at(float(i % 11) - 5.0f, 0.5f, float(i % 7));
        const WorldShape a = Sphere(at, ra), b = Sphere(at + dir * d, rb);
        // A half segment of 0 makes the capsule a sphere in shape while its kind still selects the
        // general test.
        const bool general = Overlaps(Capsule(at, ra, 0), b);
        EXPECT_EQ(Overlaps(a, b), general) << i;
        EXPECT_EQ(Overlaps(b, a), Overlaps(b, Capsule(at, ra, 0))) << i;
        (general ? touching : apart) += 1;
    }
    // Agreement would prove little if the answers were all the same.
    EXPECT_GT(touching, 0);
    EXPECT_GT(apart, 0);
}

}  // namespace
