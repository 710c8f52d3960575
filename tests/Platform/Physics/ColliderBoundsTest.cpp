/*
 * Checks that a collider's world bounds follow its object's transform and its own settings, and
 * that physics raycasts meet the same surface. Each table row carries a factory that builds one
 * collider once the world exists; after a step, the test compares the bounds with hand-computed
 * corners and then casts rays at the shape. A separate test moves and resizes a box between
 * queries without stepping, to show that changes reach the next raycast.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "Platform/Physics/Physics.h"

namespace {

// The collider comes from a function because the table is filled in before a test body has created
// its world. The expected corners are in world space.
struct BoundsCase {
    const char* label;
    std::function<Collider&()> build;
    Vector3 expectedMin, expectedMax;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BoundsCase.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.label; }

class ColliderBounds : public testing::TestWithParam<BoundsCase> {};

// The world box from the transform, and the Bullet shape agrees with it: rays from each side stop on it.
TEST_P(ColliderBounds, FollowTheTransformWithScaleAndBulletAgrees) {
    PhysicsTestWorld world;
    const BoundsCase& c = GetParam();
    Collider& col = c.build();
    world.Step(1);
    Bounds b = col.bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min()[i], c.expectedMin[i], 1e-4f) << c.label << " min axis " << i;
        EXPECT_NEAR(b.max()[i], c.expectedMax[i], 1e-4f) << c.label << " max axis " << i;
    }
    // Axis-aligned cases only: along each axis through the centre, the shape's surface is the box's face.
    if (std::string(c.label).find("turned") != std::string::npos) return;
    // The label text decides whether the ray checks run: a case with "turned" in its label stops
    // above, while the controller case says only "turn" and continues to here.
    const Vector3 centre = b.center;
    for (int i = 0; i < 3; ++i) {
        Vector3 dir;
        dir[i] = -1;
        Vector3 from = centre;
        // The ray starts 5 beyond the max face and travels towards negative, so the max faces are
        // the ones compared. For the first box's y axis it starts at 10 and must stop at 5. The
        // tolerance is wider than for the bounds because the point comes from a Bullet ray test.
        from[i] = c.expectedMax[i] + 5;
        auto hit = Physics::Raycast(Ray(from, dir), 10);
        ASSERT_TRUE(hit.has_value()) << c.label << " axis " << i;
        EXPECT_NEAR(hit->point[i], c.expectedMax[i], 2e-3f) << c.label << " axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderBounds,
    testing::Values(BoundsCase{"box with a centre offset",
                               []() -> Collider& {
                                   auto& b = AddBox(At("B", {1, 2, 3}), {2, 4, 6});
                                   // The offset adds to the position, giving a centre of (1, 3,
                                   // 3); half sizes 1, 2 and 3 then give the corners.
                                   b.center = {0, 1, 0};
                                   return b;
                               },
                               {0, 1, 0},
                               {2, 5, 6}},
                    BoundsCase{"box under a scaled parent",
                               []() -> Collider& {
                                   GameObject& parent = At("Parent", {0, 0, 0});
                                   parent.transform().SetLocalScale({2, 3, 1});
                                   GameObject& child = GameObject::Create("Child", &parent.transform());
                                   // The parent's scale also stretches the local offset, so the
                                   // child sits at world x 2, with half sizes 1, 1.5 and 0.5.
                                   child.transform().SetLocalPosition({1, 0, 0});
                                   return AddBox(child, {1, 1, 1});
                               },
                               {1, -1.5f, -0.5f},
                               {3, 1.5f, 0.5f}},
                    BoundsCase{"box turned 45 degrees about y",
                               []() -> Collider& {
                                   GameObject& g = At("B", {0, 0, 0});
                                   // Turned by 45 degrees, the half extent along x and z becomes
                                   // cos 45 + sin 45, about 1.414; y is unaffected.
                                   g.transform().SetRotation(Quaternion::Euler(0, 45, 0));
                                   return AddBox(g, {2, 2, 2});
                               },
                               {-1.41421356f, -1, -1.41421356f},
                               {1.41421356f, 1, 1.41421356f}},
                    BoundsCase{"sphere scaled unevenly takes its largest axis",
                               []() -> Collider& {
                                   GameObject& g = At("S", {0, 0, 0});
                                   // A sphere cannot become an ellipsoid here: the largest factor,
                                   // 3, applies to the whole radius, 0.5 * 3 = 1.5.
                                   g.transform().SetLocalScale({1, 3, 2});
                                   auto& s = g.AddComponent<SphereCollider>();
                                   s.radius = 0.5f;
                                   return s;
                               },
                               {-1.5f, -1.5f, -1.5f},
                               {1.5f, 1.5f, 1.5f}},
                    BoundsCase{"capsule lying along x",
                               []() -> Collider& {
                                   auto& c = At("C", {0, 1, 0}).AddComponent<CapsuleCollider>();
                                   c.radius = 0.5f;
                                   // The height includes the round caps, so the capsule reaches 4
                                   // / 2 = 2 each way along x, not 2 plus the radius.
                                   c.height = 4;
                                   c.direction = 0;
                                   return c;
                               },
                               {-2, 0.5f, -0.5f},
                               {2, 1.5f, 0.5f}},
                    BoundsCase{"capsule scaled along its axis grows longer, not wider",
                               []() -> Collider& {
                                   GameObject& g = At("C", {0, 0, 0});
                                   // Only the long axis is scaled: the height becomes 4, reaching
                                   // 2 each way, while the radius keeps its 0.5 from x and z.
                                   g.transform().SetLocalScale({1, 2, 1});
                                   auto& c = g.AddComponent<CapsuleCollider>();
                                   c.radius = 0.5f;
                                   c.height = 2;
                                   return c;
                               },
                               {-0.5f, -2, -0.5f},
                               {0.5f, 2, 0.5f}},
                    BoundsCase{"capsule shorter than its width is a sphere",
                               []() -> Collider& {
                                   auto& c = At("C", {0, 0, 0}).AddComponent<CapsuleCollider>();
                                   c.radius = 1;
                                   // The height is below twice the radius, so the radius sets the
                                   // extent: 1 each way instead of 0.5.
                                   c.height = 1;
                                   return c;
                               },
                               {-1, -1, -1},
                               {1, 1, 1}},
                    BoundsCase{"controller ignores its object's turn",
                               []() -> Collider& {
                                   GameObject& g = At("P", {0, 0, 0});
                                   g.transform().SetRotation(Quaternion::Euler(90, 0, 0));
                                   auto& cc = g.AddComponent<CharacterController>();
                                   // The 90 degree turn about x carries this offset from +y to +z,
                                   // which puts the capsule's centre at z 1.
                                   cc.center = {0, 1, 0};
                                   return cc;
                               },
                               // The centre offset turns with the object; the capsule stays upright.
                               {-0.5f, -1, 0.5f},
                               {0.5f, 1, 1.5f}}),
    ByLabel());

TEST(PhysicsColliders, MovingAnObjectMovesItsCollidersBeforeTheNextQuery) {
    PhysicsTestWorld world;
    GameObject& g = StaticBox("Crate", {0, 0, 0}, {1, 1, 1});
    world.Step(1);
    g.transform().SetPosition({5, 0, 0});
    // No step runs after the move, so the query itself has to see the new transform. A collider
    // still at x 0 would make this ray miss.
    auto hit = Physics::Raycast(Ray({5, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    // The old place must be empty too, which shows the box was moved and not left behind as a
    // second shape.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0})).has_value());
    g.GetComponent<BoxCollider>()->size = {1, 3, 1};
    hit = Physics::Raycast(Ray({5, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f) << "a changed size counts at once";
}

}  // namespace
