// A carriage behind its locomotive: on the path the leader ran, the set distance back along it, turned
// along the path, through straights and bends, and at rest before the leader has moved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Transform.h"
#include "Scripts/PathFollower.h"

namespace {

float Yaw(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180 / 3.14159265f;
}

class PathFollowerTest : public testing::Test {
protected:
    PathFollowerTest() { EngineModules::InstallAll(world); }

    PathFollower& Follow(float distance, float wheelbase) {
        leader = &GameObject::Create("Leader").transform();
        GameObject& g = GameObject::Create("Carriage");
        auto& f = g.AddComponent<PathFollower>();
        f.Leader = leader;
        f.Distance = distance;
        f.Wheelbase = wheelbase;
        return f;
    }
    // The leader goes by in steps of `step`, one frame each.
    void Drive(Vector3 direction, float length, float step = 0.25f) {
        for (float run = 0; run < length; run += step) {
            leader->SetPosition(leader->position() + direction * step);
            world.Step();
        }
    }

    TestWorld world;
    Transform* leader = nullptr;
};

TEST_F(PathFollowerTest, StandsStraightBehindALeaderThatHasNotMoved) {
    PathFollower& f = Follow(7, 4);
    leader->SetPositionAndRotation({3, 0, 10}, Quaternion::Euler(0, 90, 0));
    world.Step();
    const Vector3 at = f.transform().position();
    EXPECT_NEAR(at.x, 3 - 7, 1e-4);
    EXPECT_NEAR(at.z, 10, 1e-4);
    EXPECT_NEAR(Yaw(f.transform()), 90, 1e-3);
}

TEST_F(PathFollowerTest, KeepsItsDistanceBehindOnAStraightRun) {
    PathFollower& f = Follow(6.8f, 4);
    world.Step();
    Drive({0, 0, 1}, 40);
    EXPECT_NEAR(f.transform().position().z, leader->position().z - 6.8f, 0.01f);
    EXPECT_NEAR(f.transform().position().x, 0, 1e-4);
    EXPECT_NEAR(Yaw(f.transform()), 0, 1e-3);
}

// Round a right-angle corner: the carriage's two resting points stay on the path, so its middle cuts
// the corner a little and it turns from the first leg's heading to the second's, never beyond.
TEST_F(PathFollowerTest, TakesTheBendTheLeaderTook) {
    PathFollower& f = Follow(6, 4);
    world.Step();
    Drive({0, 0, 1}, 20);
    float lastYaw = 0;
    for (int i = 0; i < 60; ++i) {
        Drive({1, 0, 0}, 0.25f);
        const Vector3 at = f.transform().position();
        const float yaw = Yaw(f.transform());
        EXPECT_GE(yaw, lastYaw - 1e-3);
        EXPECT_LE(yaw, 90 + 1e-3);
        // inside the corner's square, never off the far side of either leg
        EXPECT_LE(at.x, leader->position().x);
        EXPECT_LE(at.z, 20 + 1e-3);
        lastYaw = yaw;
    }
    // well past the corner: on the second leg, the distance behind along it
    EXPECT_NEAR(f.transform().position().z, 20, 1e-3);
    EXPECT_NEAR(f.transform().position().x, leader->position().x - 6, 0.01f);
    EXPECT_NEAR(Yaw(f.transform()), 90, 1e-3);
}

TEST_F(PathFollowerTest, StaysWhereItWasWhenTheLeaderIsGone) {
    PathFollower& f = Follow(5, 2);
    world.Step();
    Drive({0, 0, 1}, 10);
    const Vector3 before = f.transform().position();
    Destroy(leader->gameObject());
    world.Step(5);
    EXPECT_EQ(f.transform().position(), before);
}

}  // namespace
