/*
 * Checks rays against colliders: where a ray through a screen pixel meets the ground, which
 * collider is reported when several lie on the way, and which body a hit belongs to. The camera
 * cases are a table run by one parameterised test, with expected points worked out from the field
 * of view. The other tests shoot vertical rays at boxes whose faces are at known heights, so that
 * points and distances can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestWorld.h"
#include "Platform/Core/Screen.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& label = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

// The ground: a wide slab whose top is the plane y = 0.
GameObject& Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

struct PointerCase {
    const char* label;
    Vector3 cameraAt;
    Vector3 lookAt;
    Vector2 pixel;  // from the bottom left of the 1280 × 720 screen
    Vector3 expectedHit;
};

// GoogleTest finds this overload by the argument's type and prints the label instead of the
// struct's raw bytes.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.label; }

class CameraRay : public testing::TestWithParam<PointerCase> {};

TEST_P(CameraRay, ThroughTheScreenHitsTheGroundWhereTheGeometrySays) {
    PhysicsTestWorld world;
    // The pixels in the table and the ratio in kHalfWidth assume this size, so the three must
    // change together.
    Screen::SetSize(1280, 720);
    Ground();
    const PointerCase& c = GetParam();
    GameObject& eye = At("Camera", c.cameraAt);
    eye.transform().LookAt(c.lookAt);
    Camera& camera = eye.AddComponent<Camera>();  // 60° vertical field of view
    Ray ray = camera.ScreenPointToRay(c.pixel);
    auto hit = Physics::Raycast(ray, 1000);
    // Must be an ASSERT, as the lines below dereference the hit.
    ASSERT_TRUE(hit.has_value()) << c.label;
    ExpectNear(hit->point, c.expectedHit, 1e-3f, c.label);
    ExpectNear(hit->normal, {0, 1, 0}, 1e-4f, c.label);
    EXPECT_EQ(hit->collider->name(), "Ground");
    // Measured from the ray's own origin rather than the camera's position, so the check holds
    // wherever along the view the ray starts.
    EXPECT_NEAR(hit->distance, (hit->point - ray.origin).magnitude(), 1e-3f) << c.label;
}

// Looking straight down from 10 up, half the view spans 10 · tan 30° = 5.7735 vertically and 16/9 of that
// across: the screen's edges land that far from the point below the camera.
const float kHalfHeight = 10 * std::tan(30 * Mathf::Deg2Rad);
// 5.7735 · 16/9 = 10.264. It has to stay below kHalfHeight, since constants like these are
// initialised in the order they are written.
const float kHalfWidth = kHalfHeight * 1280.0f / 720.0f;

// The cameras that look straight down aim 0.0001 off in z. Looking exactly along the vertical
// would leave open which way is up on the screen; the small offset makes +z the top edge. Over a
// height of 10 it tilts the view by 0.00001 radians, which stays well within the tolerance of
// 0.001.
INSTANTIATE_TEST_SUITE_P(
    Physics, CameraRay,
    testing::Values(PointerCase{"screen centre, camera looking down at 45 degrees",
                                {0, 10, -10},
                                {0, 0, 0},
                                {640, 360},
                                {0, 0, 0}},
                    PointerCase{
                        "screen centre, camera off to the side", {7, 4, 3}, {2, 0, 5}, {640, 360}, {2, 0, 5}},
                    PointerCase{"top edge, camera looking straight down",
                                {0, 10, 0},
                                {0, 0, 0.0001f},
                                {640, 720},
                                {0, 0, kHalfHeight}},
                    PointerCase{"right edge, camera looking straight down",
                                {0, 10, 0},
                                {0, 0, 0.0001f},
                                {1280, 360},
                                {kHalfWidth, 0, 0}},
                    PointerCase{"bottom left corner, camera looking straight down",
                                {0, 10, 0},
                                {0, 0, 0.0001f},
                                {0, 0},
                                {-kHalfWidth, 0, -kHalfHeight}}),
    ByLabel());

TEST(PhysicsRaycast, TheNearestSolidColliderWinsAndTriggersAreSeenThrough) {
    PhysicsTestWorld world;
    Ground();
    // Its top at y 5.5 would be met after 4.5, before the roof, if triggers stopped rays.
    StaticBox("Zone", {0, 5, 0}, {4, 1, 4}, true);
    StaticBox("Roof", {0, 3, 0}, {2, 0.2f, 2});
    StaticBox("Aside", {5, 1, 0}, {1, 1, 1});
    auto hit = Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Roof");
    ExpectNear(hit->point, {0, 3.1f, 0}, 1e-4f);
    // The roof's top is at 3 + 0.1 = 3.1, and 10 - 3.1 = 6.9.
    EXPECT_NEAR(hit->distance, 6.9f, 1e-4f);
    EXPECT_EQ(hit->rigidbody(), nullptr);
}

TEST(PhysicsRaycast, MaximumDistanceAndDisabledCollidersStopNothing) {
    PhysicsTestWorld world;
    Ground();
    GameObject& roof = StaticBox("Roof", {0, 3, 0}, {2, 0.2f, 2});
    const Ray down({0, 10, 0}, {0, -1, 0});
    EXPECT_FALSE(Physics::Raycast(down, 6.8f).has_value()) << "the roof is 6.9 away";
    // No step runs between this and the next ray, so switching a collider off has to show in
    // queries at once.
    roof.GetComponent<BoxCollider>()->SetEnabled(false);
    auto hit = Physics::Raycast(down, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Ground");
    EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, 1, 0})).has_value()) << "nothing above";
}

TEST(PhysicsRaycast, AHitOnABodyNamesThePartThatWasHit) {
    // A dynamic body of two boxes, the second one a child object: the ray reports the child's collider
    // and the body it belongs to; a lone box on a body reports its own collider.
    PhysicsTestWorld world;
    GameObject& cart = At("Cart", {0, 0, 0});
    AddBox(cart, {1, 1, 1});
    // The cab has no Rigidbody of its own; its box becomes part of the cart's body through the
    // parent.
    GameObject& cab = GameObject::Create("Cab", &cart.transform());
    cab.transform().SetLocalPosition({3, 0, 0});
    AddBox(cab, {1, 1, 1});
    Rigidbody& cartBody = AddBody(cart, false, false);
    GameObject& crate = At("Crate", {0, 0, 5});
    AddBox(crate, {1, 1, 1});
    Rigidbody& crateBody = AddBody(crate, false, false);
    // Lets the bodies enter the simulation. Without gravity they stay in place, so the box tops
    // are still at y 0.5 when the rays come down.
    world.Step(1);

    auto onCab = Physics::Raycast(Ray({3, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(onCab.has_value());
    EXPECT_EQ(onCab->collider->name(), "Cab");
    EXPECT_EQ(onCab->rigidbody(), &cartBody);
    ExpectNear(onCab->point, {3, 0.5f, 0}, 1e-3f);
    auto onCart = Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(onCart.has_value());
    EXPECT_EQ(onCart->collider->name(), "Cart");
    auto onCrate = Physics::Raycast(Ray({0, 5, 5}, {0, -1, 0}));
    ASSERT_TRUE(onCrate.has_value());
    EXPECT_EQ(onCrate->collider->name(), "Crate");
    EXPECT_EQ(onCrate->rigidbody(), &crateBody);
}

}  // namespace
