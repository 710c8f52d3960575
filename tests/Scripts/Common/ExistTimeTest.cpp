#include <gtest/gtest.h>

#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Scripts/Common/ExistTime.h"
#include "Scripts/Common/Timers.h"

namespace {

// Frames of a quarter second: a lifetime of T seconds is 4T frames.
class ExistTimeTest : public testing::Test {
protected:
    TestWorld world{0.25};

    Ref<GameObject> Spawn(bool isDestroy, float seconds) {
        GameObject& g = GameObject::Create("fx");
        World::Batch batch(world);
        auto& e = g.AddComponent<ExistTime>();
        e.IsDestroy = isDestroy;
        e.Time = seconds;
        return Ref<GameObject>(&g);
    }
    // Steps until the object is gone or hidden; the frame it happened in, or -1.
    int FrameItEnds(const Ref<GameObject>& obj, int limit) {
        for (int i = 0; i < limit; ++i) {
            world.Step();
            if (!obj || !obj->activeSelf()) return Time::frameCount();
        }
        return -1;
    }
};

TEST_F(ExistTimeTest, DefaultsDestroyTenSecondsAfterAppearing) {
    GameObject& g = GameObject::Create("fx");
    g.AddComponent<ExistTime>();
    Ref<GameObject> obj(&g);
    world.Step(39);
    ASSERT_TRUE(obj);
    world.Step();
    EXPECT_FALSE(obj);
}

TEST_F(ExistTimeTest, HidesAndStartsAgainWhenShownAgain) {
    Ref<GameObject> obj = Spawn(false, 2);
    // The hide timer joins in the first update and counts from the next: 8 more frames.
    EXPECT_EQ(FrameItEnds(obj, 20), 9);
    ASSERT_TRUE(obj);  // hidden, not destroyed

    obj->SetActive(true);
    EXPECT_EQ(FrameItEnds(obj, 20), 18);

    // Shown again while its timer still runs: the count restarts.
    obj->SetActive(true);
    world.Step(4);
    obj->GetComponent<ExistTime>()->SetEnabled(false);
    obj->GetComponent<ExistTime>()->SetEnabled(true);
    const int restarted = Time::frameCount();
    EXPECT_EQ(FrameItEnds(obj, 20), restarted + 8);
}

TEST_F(ExistTimeTest, DestroyingCancelsTheHideTimer) {
    Ref<GameObject> obj = Spawn(false, 2);
    world.Step(4);
    const TimerCallback hide(obj->GetComponent<ExistTime>(), &ExistTime::OnHide);
    Timers* timers = Timers::Existing();
    ASSERT_NE(timers, nullptr);
    ASSERT_TRUE(timers->Exists(hide));
    Destroy(*obj);
    world.Step();
    ASSERT_FALSE(obj);
    // Asked before the timer would fire: a timer left behind only drops itself when it finds its target
    // gone, seconds later.
    EXPECT_FALSE(timers->Exists(hide));
    world.Step(12);
    EXPECT_EQ(timers->ActiveCount(), 0u);
    EXPECT_TRUE(Log::Captured().empty());
}

}  // namespace
