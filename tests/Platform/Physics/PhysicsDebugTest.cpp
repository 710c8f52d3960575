/*
 * Checks the two debugging views of a physics world: a JSON dump with totals, bounds and one entry
 * per collider, and a list of coloured lines that outline the colliders. Each test builds a small
 * scene with the helpers of PhysicsTestWorld.h, runs one step and examines the result. Both rely
 * on the output following the order in which the objects were made.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/PhysicsDebug.h"

namespace {

TEST(PhysicsDebugView, TheDumpListsEveryColliderWithItsBoundsAndBody) {
    PhysicsTestWorld world;
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 10});
    GameObject& zone = StaticBox("Zone", {3, 1, 0}, {2, 2, 2}, true);
    GameObject& crate = At("Crate", {0, 4, 0});
    AddBox(crate, {1, 1, 1});
    // Gravity is off so that the step leaves the crate at y 4; its top at 4.5 is the upper bound
    // expected below.
    AddBody(crate, false, false);
    GameObject& train = At("Train", {-5, 0.5f, 0});
    AddBox(train, {4, 1, 2});
    AddBody(train, true);
    At("Walker", {5, 0, 0}).AddComponent<CharacterController>().center = {0, 1, 0};
    // A box without height: it still counts among the six colliders, but as inert, with a problem
    // in place of bounds.
    StaticBox("Flat", {0, 1, 0}, {1, 0, 1});
    world.Step(1);

    nlohmann::json dump = PhysicsDebug::Dump(world);
    EXPECT_EQ(dump["colliders"], 6);
    EXPECT_EQ(dump["triggers"], 1);
    EXPECT_EQ(dump["controllers"], 1);
    EXPECT_EQ(dump["inert"], 1);
    EXPECT_EQ(dump["dynamicBodies"], 1);
    EXPECT_EQ(dump["kinematicBodies"], 1);
    // The ground supplies both corners except for the upper y, which is the crate's top.
    EXPECT_EQ(dump["bounds"]["min"], nlohmann::json::array({-10.0f, -1.0f, -5.0f}));
    EXPECT_EQ(dump["bounds"]["max"], nlohmann::json::array({10.0f, 4.5f, 5.0f}));
    const auto& objects = dump["objects"];
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(objects[0]["path"], "/Ground");
    EXPECT_EQ(objects[1]["path"], "/Zone");
    EXPECT_EQ(objects[1]["trigger"], true);
    EXPECT_EQ(objects[1]["type"], "BoxCollider");
    EXPECT_EQ(objects[2]["body"], "dynamic");
    EXPECT_EQ(objects[3]["body"], "kinematic");
    EXPECT_EQ(objects[4]["type"], "CharacterController");
    EXPECT_EQ(objects[4]["body"], "controller");
    EXPECT_TRUE(objects[5].contains("problem"));
    EXPECT_FALSE(objects[5].contains("bounds"));
    (void)zone;
}

TEST(PhysicsDebugView, OutlinesColourSolidsTriggersAndControllersApart) {
    PhysicsTestWorld world;
    StaticBox("Solid", {0, 0, 0}, {1, 1, 1});
    StaticBox("Zone", {3, 0, 0}, {1, 1, 1}, true);
    At("Walker", {6, 0, 0}).AddComponent<CharacterController>();
    world.Step(1);
    auto lines = PhysicsDebug::ColliderLines(world);
    int solid = 0, trigger = 0, controller = 0;
    for (const DebugLine& l : lines) {
        // Lines are sorted by the x of their midpoint. The boxes span -0.5 to 0.5 and 2.5 to 3.5
        // and the walker stands at 6, so the limits 1.5 and 4.5 fall into the gaps.
        float x = (l.from.x + l.to.x) * 0.5f;
        int& count = x < 1.5f ? solid : x < 4.5f ? trigger : controller;
        ++count;
    }
    EXPECT_EQ(solid, 12) << "a box's edges";
    EXPECT_EQ(trigger, 12);
    EXPECT_GT(controller, 12);
    EXPECT_NE(lines[0].color, lines[12].color) << "trigger and solid differ";
    EXPECT_NE(lines[12].color, lines.back().color) << "controller and trigger differ";
}

}  // namespace
