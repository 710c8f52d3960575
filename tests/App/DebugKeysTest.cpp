/*
 * Taps F2 from a scripted object in a test world and checks after each tap whether the physics
 * debug view has flipped, first with headless off and then on.
 */
#include <gtest/gtest.h>

#include "App/DebugKeys.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/PhysicsDebug.h"
#include "Platform/Physics/PhysicsTestWorld.h"

namespace {

TEST(DebugKeys, F2InAWindowSwitchesTheDebugViewOnAndOff) {
    PhysicsTestWorld world;
    ASSERT_TRUE(world.GetSubsystem<DebugKeys>()) << "every world gets the keys";
    world.headless = false;
    PhysicsDebug::SetEnabled(false);
    bool press = false;
    AddScript(GameObject::Create("Keyboard")).update = [&press] { Input::SetKey("F2", press); };
    // One tap takes two frames, key down and then key up; without the second, the next tap would
    // not be a new press.
    auto tap = [&] {
        press = true;
        world.Step(1);
        press = false;
        world.Step(1);
    };
    tap();
    EXPECT_TRUE(PhysicsDebug::enabled());
    world.Step(3);
    EXPECT_TRUE(PhysicsDebug::enabled()) << "holding or not, only a press switches";
    tap();
    EXPECT_FALSE(PhysicsDebug::enabled());
    world.headless = true;
    tap();
    EXPECT_FALSE(PhysicsDebug::enabled()) << "headless runs keep what --debug-draw said";
}

}  // namespace
