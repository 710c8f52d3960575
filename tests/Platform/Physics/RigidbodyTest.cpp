/*
 * Checks how rigid bodies respond to gravity, pushes, explosions, requested moves, constraints and
 * a switch between dynamic and kinematic. Most tests float a ball without gravity, run one step to
 * settle it in the world, apply one request and run another step, so the velocity read afterwards
 * comes from that request alone. Requests take effect in the step that follows them, and the
 * expected numbers depend on the step of 0.02 s.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/Physics.h"

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& label = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

// A unit sphere body floating without gravity, so that one step shows exactly what a push did.
Rigidbody& FloatingBall(const std::string& name, Vector3 at, float mass = 1) {
    GameObject& g = At(name, at);
    g.AddComponent<SphereCollider>().radius = 0.5f;
    Rigidbody& rb = AddBody(g, false, false);
    rb.mass = mass;
    return rb;
}

// Falling 2.5 takes about 0.71 s, or 36 steps; the rest of the 100 lets the box come to rest with
// its centre half its height above the ground.
TEST(PhysicsBodies, GravityIsReadableAndDropsABoxOntoTheGround) {
    PhysicsTestWorld world;
    ExpectNear(Physics::gravity(), {0, -9.81f, 0}, 1e-6f);
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& box = At("Box", {0, 3, 0});
    AddBox(box, {1, 1, 1});
    Rigidbody& rb = AddBody(box, false);
    world.Step(100);
    ExpectNear(box.transform().position(), {0, 0.5f, 0}, 0.03f);
    EXPECT_LT(rb.velocity().magnitude(), 0.05f);
}

struct ForceCase {
    const char* label;
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push of 10 along x
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.label; }

class ForceModes : public testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, OneStepChangesTheVelocityAsTheModeSays) {
    PhysicsTestWorld world;
    Rigidbody& rb = FloatingBall("Ball", {0, 0, 0}, 2);
    // The ball takes one step untouched first, so the next one shows a single step of the push.
    world.Step(1);
    rb.AddForce({10, 0, 0}, GetParam().mode);
    world.Step(1);
    ExpectNear(rb.velocity(), {GetParam().expectedSpeed, 0, 0}, 1e-4f);
}

// With mass 2 and 0.02 s: Force gives 10 / 2 · 0.02 = 0.1, Acceleration ignores the mass and gives
// 10 · 0.02 = 0.2, Impulse ignores the time and gives 10 / 2 = 5, and VelocityChange ignores both.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                         ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                         ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                         ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         ByLabel());

struct ExplosionCase {
    const char* label;
    Vector3 body;
    Vector3 expectedVelocity;  // impulse of 100, radius 5, centred at the origin, unit mass
    float upwards = 0;
};

void PrintTo(const ExplosionCase& c, std::ostream* os) { *os << c.label; }

class ExplosionForce : public testing::TestWithParam<ExplosionCase> {};

TEST_P(ExplosionForce, PushesAwayWithLinearFalloffToTheBodysSurface) {
    PhysicsTestWorld world;
    Rigidbody& rb = FloatingBall("Ball", GetParam().body);
    world.Step(1);
    rb.AddExplosionForce(100, {0, 0, 0}, 5, GetParam().upwards, ForceMode::Impulse);
    world.Step(1);
    ExpectNear(rb.velocity(), GetParam().expectedVelocity, 1e-3f, GetParam().label);
}

// The speed is 100 · (1 - distance / 5): at 2.5 it is 50, at 1.5 it is 70, at 4 it is 20, at 0 the
// full 100, and at 5.5 nothing. With an upwards value of 1 the push points from (0, -1, 0) to the
// body at (3, 0, 0), hence along (3, 1, 0), still with strength 50.
INSTANTIATE_TEST_SUITE_P(
    Physics, ExplosionForce,
    testing::Values(
        // Distances are to the sphere's surface: centre distance minus its radius of 0.5.
        ExplosionCase{"on the right, 2.5 from the blast", {3, 0, 0}, {50, 0, 0}},
        ExplosionCase{"on the far side, 1.5 from the blast", {-2, 0, 0}, {-70, 0, 0}},
        ExplosionCase{"diagonal, 4 from the blast", {0, 4.5f, 0}, {0, 20, 0}},
        ExplosionCase{"beyond the radius", {0, 0, 6}, {0, 0, 0}},
        ExplosionCase{"touching the blast", {0.5f, 0, 0}, {100, 0, 0}},
        // Lowered by 1 for the direction only: the falloff still counts from the blast itself.
        ExplosionCase{"lifted by the upwards modifier", {3, 0, 0}, Vector3(3, 1, 0).normalized() * 50, 1}),
    ByLabel());

TEST(PhysicsBodies, ExplosionAsAContinuousForceActsOverOneStep) {
    // The train's push: strength 300, radius 1, one unit beside a zombie of radius 0.5.
    PhysicsTestWorld world;
    Rigidbody& rb = FloatingBall("Zombie", {0, 0, 0});
    world.Step(1);
    // No mode is given, so the push acts as a force over the step: the surface is 0.5 away, half
    // the radius, which leaves 300 · 0.5 · 0.02 = 3.
    rb.AddExplosionForce(300, {-1, 0, 0}, 1);
    world.Step(1);
    ExpectNear(rb.velocity(), {300 * 0.5f * 0.02f, 0, 0}, 1e-3f);
}

TEST(PhysicsBodies, KinematicMovesLandAtTheNextStep) {
    PhysicsTestWorld world;
    GameObject& k = At("Kinematic", {0, 0, 0});
    AddBox(k, {1, 1, 1});
    Rigidbody& rb = AddBody(k, true);
    world.Step(1);
    rb.MovePosition({0.1f, 0, 0});
    EXPECT_EQ(k.transform().position(), Vector3(0, 0, 0)) << "nothing moves before the step";
    world.Step(1);
    ExpectNear(k.transform().position(), {0.1f, 0, 0}, 1e-6f);
    // A kinematic body's velocity follows from its move: 0.1 in 0.02 s is 5.
    ExpectNear(rb.velocity(), {5, 0, 0}, 1e-3f);
    world.Step(1);
    ExpectNear(rb.velocity(), {0, 0, 0}, 1e-6f);  // no request, no motion
}

TEST(PhysicsBodies, DynamicMovePositionPlacesTheBodyAndKeepsItsVelocity) {
    PhysicsTestWorld world;
    Rigidbody& rb = FloatingBall("Ball", {0, 0, 0});
    rb.SetVelocity({0, 0, 1});
    world.Step(1);
    rb.MovePosition({5, 0, 0});
    rb.MoveRotation(Quaternion::Euler(0, 90, 0));
    world.Step(1);
    // The requested place is taken first and the velocity then acts from there, 1 · 0.02 along z.
    // The z of 0.02 gained in the first step is overwritten, otherwise it would read 0.04.
    ExpectNear(rb.position(), {5, 0, 0.02f}, 1e-4f);
    EXPECT_LT(Quaternion::Angle(rb.rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
    ExpectNear(rb.velocity(), {0, 0, 1}, 1e-4f);
}

TEST(PhysicsBodies, ConstraintsFreezeWhatTheySay) {
    PhysicsTestWorld world;
    Rigidbody& rb = FloatingBall("Ball", {0, 0, 0});
    rb.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    world.Step(1);
    rb.AddForce({1, 1, 0}, ForceMode::VelocityChange);
    // Unfrozen, 3 radians per second would turn the ball by 0.3 radians, about 17 degrees, in the
    // five steps.
    rb.SetAngularVelocity({0, 3, 0});
    world.Step(5);
    EXPECT_EQ(rb.position().x, 0.0f);
    // A speed of 1 over 0.1 s moves it about 0.1, so the limit leaves room while still proving
    // that y is free.
    EXPECT_GT(rb.position().y, 0.05f);
    EXPECT_LT(Quaternion::Angle(rb.rotation(), Quaternion::identity()), 1e-3f);
}

TEST(PhysicsBodies, SwitchingToKinematicStopsTheSimulation) {
    PhysicsTestWorld world;
    GameObject& g = At("Box", {0, 5, 0});
    AddBox(g, {1, 1, 1});
    Rigidbody& rb = AddBody(g, false);
    world.Step(10);
    float fallen = g.transform().position().y;
    EXPECT_LT(fallen, 5.0f);
    // A plain field assignment with no call to announce it; the next step has to notice the change
    // by itself.
    rb.isKinematic = true;
    world.Step(10);
    // Compared exactly: the speed gathered while falling must not carry the box on, not even by a
    // little.
    EXPECT_EQ(g.transform().position().y, fallen);
    rb.isKinematic = false;
    world.Step(10);
    EXPECT_LT(g.transform().position().y, fallen);
}

}  // namespace
