/*
 * Drives a capsule controller with scripted Move calls through small box scenes and checks where
 * its centre ends up. A world is created first, then the geometry and the controller, and one step
 * runs before any Move. The two table-driven suites then alternate one Move with one step, against
 * a floor and wall and against kerbs and ramps. The remaining tests cover disabled controllers and
 * a dynamic body landing on a standing one.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace {

// A floor with its top at y 0 and a wall whose face is the plane x = 2.5.
struct Room {
    Room() {
        StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
        StaticBox("Wall", {3, 2, 0}, {1, 4, 40});
    }
};

CharacterController& Player(Vector3 at) {
    GameObject& g = At("Player", at);
    return g.AddComponent<CharacterController>();  // radius 0.5, height 2, skin 0.02
}

struct WalkCase {
    const char* label;
    Vector3 start;
    Vector3 perFrame;
    int frames;
    Vector3 expected;
    bool grounded;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.label; }

class ControllerWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(ControllerWalk, EndsWhereTheGeometryLetsIt) {
    PhysicsTestWorld world;
    Room room;
    const WalkCase& c = GetParam();
    CharacterController& cc = Player(c.start);
    world.Step(1);
    float maxX = -1e9f;
    for (int i = 0; i < c.frames; ++i) {
        cc.Move(c.perFrame);
        // Sampled between Move and the step, so a brief push into the wall counts even if the
        // final position is right.
        maxX = std::max(maxX, cc.transform().position().x);
        world.Step(1);
    }
    Vector3 p = cc.transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 0.03f) << c.label;
    EXPECT_NEAR(p.y, c.expected.y, 0.03f) << c.label;
    EXPECT_NEAR(p.z, c.expected.z, 0.03f) << c.label;
    // With radius 0.5 the capsule touches the face at 2.5 when its centre is at 2.0. The 0.03
    // tolerance above would accept 2.01, so this bound is stricter.
    EXPECT_LE(maxX, 2.0f) << c.label << ": never inside the wall";
    EXPECT_EQ(cc.isGrounded(), c.grounded) << c.label;
}

// At the wall x is 2.5 - 0.5 - 0.02 = 1.98, where 40 free moves of 0.1 would reach 4. Sliding
// blocks x while z still gains 10 * 0.1 = 1.0. The small downward part of the walking moves keeps
// the capsule pressed onto the floor.
INSTANTIATE_TEST_SUITE_P(
    Physics, ControllerWalk,
    testing::Values(
        // Standing height: the capsule's centre one unit above the floor, plus the skin.
        WalkCase{"falls onto the floor and stands", {0, 1.5f, 0}, {0, -0.1f, 0}, 10, {0, 1.02f, 0}, true},
        WalkCase{"walks into the wall and stops at it",
                 {0, 1.02f, 0},
                 {0.1f, -0.05f, 0},
                 40,
                 {1.98f, 1.02f, 0},
                 true},
        WalkCase{"slides along the wall at an angle",
                 {1.98f, 1.02f, 0},
                 {0.1f, -0.05f, 0.1f},
                 10,
                 {1.98f, 1.02f, 1.0f},
                 true},
        WalkCase{"in the air it is not grounded", {0, 5, 0}, {0, 0, 0}, 3, {0, 5, 0}, false}),
    ByLabel());

struct StepCase {
    const char* label;
    Vector3 obstacleSize;  // a block at x 2, resting on the floor
    float slopeDegrees;    // tilt about z: a ramp rising towards +x
    bool climbs;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.label; }

class ControllerClimb : public testing::TestWithParam<StepCase> {};

TEST_P(ControllerClimb, StepOffsetAndSlopeLimitDecide) {
    PhysicsTestWorld world;
    StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    const StepCase& c = GetParam();
    GameObject& block = At("Block", {2 + c.obstacleSize.x * 0.5f, c.obstacleSize.y * 0.5f, 0});
    AddBox(block, c.obstacleSize);
    if (c.slopeDegrees != 0) {
        // A long thin plank tilted about z, its low end buried at x 1.
        float len = 6, a = c.slopeDegrees * Mathf::Deg2Rad;
        // The centre lies half a length up the slope from (1, -0.1), about (3.72, 1.17) at 25
        // degrees. The plank's top edge at its low end stays just below the floor's surface, so no
        // lip acts as a step.
        block.transform().SetPosition({1 + std::cos(a) * len * 0.5f, std::sin(a) * len * 0.5f - 0.1f, 0});
        block.transform().SetRotation(Quaternion::Euler(0, 0, c.slopeDegrees));
        block.GetComponent<BoxCollider>()->size = {len, 0.2f, 4};
    }
    CharacterController& cc = Player({0, 1.02f, 0});
    world.Step(1);
    for (int i = 0; i < 30; ++i) {
        cc.Move({0.1f, -0.05f, 0});
        world.Step(1);
    }
    // Unhindered, 30 moves of 0.1 reach x 3, while a vertical face at x 2 holds the centre near
    // 1.48.
    float x = cc.transform().position().x;
    if (c.climbs)
        EXPECT_GT(x, 2.5f) << c.label;
    else
        EXPECT_LT(x, 2.0f) << c.label;
}

// No limits are set on the controller, so these outcomes rest on its default step offset and slope
// limit.
INSTANTIATE_TEST_SUITE_P(Physics, ControllerClimb,
                         testing::Values(StepCase{"a kerb below the step offset", {2, 0.2f, 4}, 0, true},
                                         StepCase{"a block above the step offset", {2, 0.6f, 4}, 0, false},
                                         StepCase{"a gentle ramp", {1, 1, 1}, 25, true},
                                         StepCase{"a ramp steeper than the limit", {1, 1, 1}, 65, false}),
                         ByLabel());

TEST(PhysicsController, ADisabledControllerNeitherMovesNorBlocks) {
    PhysicsTestWorld world;
    Room room;
    CharacterController& cc = Player({0, 1.02f, 0});
    CharacterController& other = At("Other", {1, 1.02f, 0}).AddComponent<CharacterController>();
    world.Step(1);
    other.SetEnabled(false);
    cc.SetEnabled(false);
    EXPECT_EQ(other.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(other.transform().position(), Vector3(1, 1.02f, 0));
    cc.SetEnabled(true);
    // No step separates enabling from this Move, so the controller has to work again at once. The
    // path ends overlapping the other capsule at x 1, yet short of the wall's stop at 1.98.
    cc.Move({1.5f, 0, 0});
    EXPECT_NEAR(cc.transform().position().x, 1.5f, 1e-4f) << "walks through the disabled one";
}

}  // namespace

namespace {

TEST(PhysicsController, DynamicBodiesMeetItAsAKinematicBody) {
    // A crate dropped onto a standing player rests on the capsule's top instead of passing through.
    PhysicsTestWorld world;
    Room room;
    CharacterController& cc = Player({0, 1.02f, 0});
    GameObject& crate = At("Crate", {0, 4, 0});
    AddBox(crate, {0.6f, 0.6f, 0.6f});
    AddBody(crate, false);
    world.Step(100);
    // Resting on the capsule, the crate's centre would be near 2.02 + 0.3 = 2.32; on the floor it
    // would be at 0.3.
    EXPECT_GT(crate.transform().position().y, 2.0f) << "the capsule's top is at 2.02";
    EXPECT_EQ(cc.transform().position(), Vector3(0, 1.02f, 0)) << "only Move moves a controller";
}

}  // namespace
