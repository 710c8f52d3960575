/*
 * Feeds the physics degenerate shapes, masses, motions and queries, and checks that each fault is
 * logged, stays inert and leaves the rest of the simulation running. Each table case builds one
 * faulty object in a world with a ground and a falling witness box, and returns a closure that the
 * shared test runs after stepping. The plain tests at the end cover queries and gravity, repeated
 * logging, and a collider that is repaired while the world runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsTestWorld.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Only x is bad, so a guard has to look at each component to refuse it.
const Vector3 kNaNVector(kNaN, 0, 0);

// Down from 6 to 0.5: faulty colliders sit at y 1, the ground's top is at 0.
bool HitsSomethingAbove(float x, float z) {
    return Physics::Raycast(Ray({x, 6, z}, {0, -1, 0}), 5.5f).has_value();
}

// Each case makes one faulty object beside a healthy scene, then says how the fault must stay contained.
struct BadCase {
    // Build works in two stages because the fault needs a live world and its effect shows only
    // after stepping: the outer call makes the object, the function it returns does the checking.
    const char* label;
    const char* logged;  // the error line names the object (its path) and the component
    // Builds the fault and returns the check that it stayed inert, run after a few steps.
    std::function<std::function<void()>()> build;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

// A crate whose collider is made degenerate by edit; nothing may stand on it.
std::function<void()> SolidNobodyHits(GameObject& g) {
    // Capturing a reference by reference binds to the object it refers to, not to the parameter,
    // so the closure stays valid after this function returns for as long as the object lives. The
    // same holds for the closures in the table.
    return [&g] {
        EXPECT_FALSE(HitsSomethingAbove(g.transform().position().x, g.transform().position().z)) << "inert";
    };
}

// The plain tests below reuse this name without the fixture. That works because the parameterised
// suite is registered with its prefix, as Physics/PhysicsBadInput, and so stays separate.
class PhysicsBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(PhysicsBadInput, ErrorLineNamesTheObjectAndTheFaultStaysInert) {
    PhysicsTestWorld world;
    const BadCase& c = GetParam();
    // The healthy part: a box dropped onto the ground at x 10 must land as if nothing were wrong.
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& witness = At("Witness", {10, 2, 0});
    AddBox(witness, {1, 1, 1});
    AddBody(witness, false);
    // Built after the ground and the witness but before the first step, so the fault is present
    // for the whole time the witness falls.
    auto check = c.build();
    world.Step(60);
    // Read before check runs, because a check may change the world, as the one that moves its
    // collider back to a real position does.
    EXPECT_TRUE(LoggedErrorContaining(c.logged))
        << c.label << ": expected an error line with \"" << c.logged << "\"";
    check();
    // A box with an edge of 1 rests with its centre half a unit above the ground's top at 0.
    EXPECT_NEAR(witness.transform().position().y, 0.5f, 0.03f)
        << c.label << ": the rest of the world goes on";
    // A y that is not a number already fails the comparison above; this also covers x and z.
    EXPECT_TRUE(witness.transform().position().isFinite());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsBadInput,
    testing::Values(
        BadCase{"a box of zero size", "BoxCollider on /Flat",
                [] {
                    return SolidNobodyHits(StaticBox("Flat", {0, 1, 0}, {2, 0, 2}));
                }},
        BadCase{"a box of negative size", "BoxCollider on /Inside",
                [] {
                    return SolidNobodyHits(StaticBox("Inside", {0, 1, 0}, {2, -1, 2}));
                }},
        BadCase{"a box whose size is not a number", "BoxCollider on /Lost",
                [] {
                    return SolidNobodyHits(StaticBox("Lost", {0, 1, 0}, {2, kNaN, 2}));
                }},
        BadCase{"a sphere of zero radius", "SphereCollider on /Dot",
                [] {
                    GameObject& g = At("Dot", {0, 1, 0});
                    // The radius is spoiled after the component was added, so a check made only on
                    // adding would miss it.
                    g.AddComponent<SphereCollider>().radius = 0;
                    return SolidNobodyHits(g);
                }},
        BadCase{"a capsule of negative height", "CapsuleCollider on /Pole",
                [] {
                    GameObject& g = At("Pole", {0, 1, 0});
                    g.AddComponent<CapsuleCollider>().height = -2;
                    return SolidNobodyHits(g);
                }},
        BadCase{"a capsule along a fourth axis", "CapsuleCollider on /Pole",
                [] {
                    GameObject& g = At("Pole", {0, 1, 0});
                    // Axes count from 0, so 3 is one past the last valid one.
                    g.AddComponent<CapsuleCollider>().direction = 3;
                    return SolidNobodyHits(g);
                }},
        BadCase{"a collider scaled to nothing", "BoxCollider on /Squashed",
                [] {
                    GameObject& g = StaticBox("Squashed", {0, 1, 0}, {2, 2, 2});
                    // The box's own size is valid here; only the scaled height, 2 times 0, is
                    // degenerate, so the size field alone does not reveal the fault.
                    g.transform().SetLocalScale({1, 0, 1});
                    return SolidNobodyHits(g);
                }},
        BadCase{"a collider placed at a position that is not a number", "BoxCollider on /Nowhere",
                [] {
                    GameObject& g = StaticBox("Nowhere", {kNaN, 1, 0}, {2, 2, 2});
                    return [&g] {
                        // Cast at the origin, not at the object's own x as the other cases do,
                        // since a ray starting at NaN is refused anyway and would prove nothing.
                        EXPECT_FALSE(HitsSomethingAbove(0, 0));
                        // Back at a real position it works again.
                        g.transform().SetPosition({0, 1, 0});
                        EXPECT_TRUE(HitsSomethingAbove(0, 0));
                    };
                }},
        BadCase{"a body of zero mass", "Rigidbody on /Weightless",
                [] {
                    GameObject& g = At("Weightless", {0, 3, 0});
                    AddBox(g, {1, 1, 1});
                    AddBody(g, false).mass = 0;
                    return [&g] {
                        // The box hangs at y 3 with nothing below it, so a body that was still
                        // simulated would have fallen; the exact comparison allows no movement at
                        // all.
                        EXPECT_EQ(g.transform().position(), Vector3(0, 3, 0)) << "stays where it is";
                    };
                }},
        BadCase{"a body whose mass is not a number", "Rigidbody on /Weightless",
                [] {
                    GameObject& g = At("Weightless", {0, 3, 0});
                    AddBox(g, {1, 1, 1});
                    // NaN makes every ordering comparison false, so a guard written as mass <= 0
                    // would let it through; hence a case apart from zero mass.
                    AddBody(g, false).mass = kNaN;
                    return [&g] {
                        EXPECT_EQ(g.transform().position(), Vector3(0, 3, 0)) << "stays where it is";
                    };
                }},
        BadCase{"a body given a velocity that is not a number", "Rigidbody on /Ball",
                [] {
                    GameObject& g = At("Ball", {0, 0.5f, 0});
                    g.AddComponent<SphereCollider>();
                    Rigidbody& rb = AddBody(g, false);
                    // A valid velocity comes first, so that the check can tell a refused call,
                    // which leaves the ball rolling, from one that resets the velocity to zero.
                    rb.SetVelocity({1, 0, 0});
                    rb.SetVelocity(kNaNVector);
                    return [&g, &rb] {
                        EXPECT_TRUE(g.transform().position().isFinite());
                        EXPECT_TRUE(rb.velocity().isFinite());
                        EXPECT_GT(g.transform().position().x, 0.1f) << "keeps the velocity it had";
                    };
                }},
        BadCase{"a body pushed by an infinite force", "Rigidbody on /Ball",
                [] {
                    GameObject& g = At("Ball", {0, 0.5f, 0});
                    g.AddComponent<SphereCollider>();
                    Rigidbody& rb = AddBody(g, false);
                    // Three separate entry points each get a bad value: a continuous force, an
                    // impulse and an explosion's strength. The ball must not move sideways from
                    // any of them.
                    rb.AddForce({kInf, 0, 0});
                    rb.AddForce({0, kNaN, 0}, ForceMode::Impulse);
                    rb.AddExplosionForce(kNaN, {0, 0, 0}, 5);
                    return [&g] { EXPECT_NEAR(g.transform().position().x, 0, 1e-4f); };
                }},
        BadCase{"a body sent to a position that is not a number", "Rigidbody on /Ball",
                [] {
                    GameObject& g = At("Ball", {0, 0.5f, 0});
                    g.AddComponent<SphereCollider>();
                    Rigidbody& rb = AddBody(g, true);
                    rb.MovePosition(kNaNVector);
                    rb.MoveRotation(Quaternion(kNaN, 0, 0, 1));
                    // Compared exactly, as a body whose target is refused has no reason to leave
                    // its start.
                    return [&g] { EXPECT_EQ(g.transform().position(), Vector3(0, 0.5f, 0)); };
                }},
        BadCase{"a dynamic body teleported to a position that is not a number", "Rigidbody on /Ball",
                [] {
                    GameObject& g = At("Ball", {0, 0.5f, 0});
                    g.AddComponent<SphereCollider>();
                    AddBody(g, false);
                    // The counter is shared and captured by value because the update closure
                    // outlives this function, where a reference to a local would dangle.
                    auto frames = std::make_shared<int>(0);
                    AddScript(g).update = [&g, frames] {
                        // Waits until the fifth update so that the simulation already has a good
                        // position to put the ball back to, and does it once, leaving the
                        // remaining steps for the recovery.
                        if (++*frames == 5) g.transform().SetPosition(kNaNVector);
                    };
                    return [&g] {
                        EXPECT_TRUE(g.transform().position().isFinite())
                            << "put back where the simulation had it";
                        EXPECT_NEAR(g.transform().position().y, 0.5f, 0.03f);
                    };
                }},
        BadCase{"a controller moved by a motion that is not a number", "CharacterController on /Walker",
                [] {
                    GameObject& g = At("Walker", {0, 1.02f, 0});
                    auto& cc = g.AddComponent<CharacterController>();
                    // Asked again on every update, so the refusal has to hold each time, not only
                    // at the first call.
                    AddScript(g).update = [&cc] { cc.Move(kNaNVector); };
                    return [&g] { EXPECT_EQ(g.transform().position(), Vector3(0, 1.02f, 0)); };
                }},
        BadCase{"a controller of zero radius", "CharacterController on /Walker",
                [] {
                    GameObject& g = At("Walker", {0, 1.02f, 0});
                    auto& cc = g.AddComponent<CharacterController>();
                    cc.radius = 0;
                    // The motion itself is valid, so only the radius can stop it; 0.1 per update
                    // would otherwise add up to about 6 units over the 60 steps.
                    AddScript(g).update = [&cc] { cc.Move({0.1f, 0, 0}); };
                    return [&g, &cc] {
                        EXPECT_EQ(g.transform().position(), Vector3(0, 1.02f, 0)) << "does not move";
                        EXPECT_FALSE(cc.isGrounded());
                    };
                }}),
    ByLabel());

TEST(PhysicsBadInput, QueriesAndSettingsRefuseValuesThatAreNotNumbers) {
    PhysicsTestWorld world;
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    EXPECT_FALSE(Physics::Raycast(Ray({kNaN, 5, 0}, {0, -1, 0})).has_value());
    EXPECT_TRUE(LoggedErrorContaining("Physics.Raycast"));
    // A bad length is refused like a bad origin, although this ray would otherwise hit the ground.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), kNaN).has_value());
    Physics::SetGravity({0, kNaN, 0});
    EXPECT_TRUE(LoggedErrorContaining("gravity"));
    // The refused vector is dropped whole and the earlier gravity stays in force.
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0})).has_value()) << "the world still answers";
}

TEST(PhysicsBadInput, EachFaultIsLoggedOnceNotEveryStep) {
    PhysicsTestWorld world;
    StaticBox("Flat", {0, 1, 0}, {2, 0, 2});
    world.Step(50);
    int lines = 0;
    for (const Log::Line& l : Log::Captured())
        if (l.level == Log::Level::Error && l.text.find("/Flat") != std::string::npos) ++lines;
    // Exactly one: zero would mean the fault went unreported, and 50 that it is reported on every
    // step.
    EXPECT_EQ(lines, 1);
}

TEST(PhysicsBadInput, AFixedShapeWorksAgain) {
    PhysicsTestWorld world;
    GameObject& g = StaticBox("Flat", {0, 1, 0}, {2, 0, 2});
    // Steps first so that the fault has been met before the repair; the collider has to come back
    // from being inert.
    world.Step(2);
    EXPECT_FALSE(HitsSomethingAbove(0, 0));
    g.GetComponent<BoxCollider>()->size = {2, 1, 2};
    // No step lies between the new size and this ray, so the query itself must see the change. The
    // top is now at 1 + 1 / 2 = 1.5.
    auto hit = Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-4f);
}

}  // namespace
