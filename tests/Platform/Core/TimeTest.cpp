/*
 * Checks the game clock: how many fixed steps a number of frames yields, what time and delta are
 * seen inside and outside a step, and how scaling and pausing act on them. FixedCounter counts its
 * steps and keeps the values of the last one. The table varies time scale and frame length, and
 * separate tests cover the fixed clock, unscaled time and invalid scales.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Time.h"
#include "TestWorld.h"

namespace {

class FixedCounter : public Behaviour {
public:
    int steps = 0;
    // Below any value the tests expect, so a step that never ran cannot pass for one.
    float seenTime = -1, seenDelta = -1;
    void FixedUpdate() override {
        ++steps;
        seenTime = Time::time();
        seenDelta = Time::deltaTime();
    }
};

struct ClockCase {
    const char* label;
    float timeScale;
    double frameSeconds;
    int frames;
    int expectedSteps;
    double expectedClock;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.label; }

class Clock : public testing::TestWithParam<ClockCase> {};

TEST_P(Clock, FixedStepsFollowTheGameClock) {
    const ClockCase& c = GetParam();
    TestWorld world(c.frameSeconds);
    auto& counter = GameObject::Create("c").AddComponent<FixedCounter>();
    Time::SetTimeScale(c.timeScale);
    world.Step(c.frames);
    EXPECT_EQ(counter.steps, c.expectedSteps) << c.label;
    // The clock is a sum of many small frames, so it is compared with a tolerance; the step count
    // has to be exact.
    EXPECT_NEAR(world.time().time, c.expectedClock, 1e-5) << c.label;
}

// Steps are 0.02 s long: at half speed 60 frames add up to 0.5 s, which makes 25. A frame advances
// the clock by at most 1/3 s, which holds 16 steps, as the 17th would end at 0.34. The limit
// applies after scaling: 0.2 s at speed 4 would be 0.8 s and is cut to the same 1/3.
INSTANTIATE_TEST_SUITE_P(Core, Clock,
                         testing::Values(ClockCase{"paused", 0.0f, 0.1, 10, 0, 0.0},
                                         ClockCase{"half speed", 0.5f, 1.0 / 60, 60, 25, 0.5},
                                         ClockCase{"full speed", 1.0f, 1.0 / 60, 60, 50, 1.0},
                                         ClockCase{"one 0.1 s frame", 1.0f, 0.1, 1, 5, 0.1},
                                         ClockCase{"a 2 s frame is clamped", 1.0f, 2.0, 1, 16, 1.0 / 3},
                                         ClockCase{"fast forward is clamped too", 4.0f, 0.2, 1, 16,
                                                   1.0 / 3}));

TEST(Clock, InsideAFixedStepTimeIsTheFixedClock) {
    TestWorld world(0.05);
    auto& counter = GameObject::Create("c").AddComponent<FixedCounter>();
    world.Step(1);  // game clock 0.05: steps end at 0.02 and 0.04
    EXPECT_EQ(counter.steps, 2);
    // The last step saw its own end, 0.04, and the fixed delta. Once the frame is over, the same
    // two calls give the frame's values again.
    EXPECT_NEAR(counter.seenTime, 0.04f, 1e-6);
    EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
    EXPECT_NEAR(Time::time(), 0.05f, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6);
}

TEST(Clock, UnscaledTimeRunsWhilePaused) {
    TestWorld world(0.1);
    Time::SetTimeScale(0);
    world.Step(3);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    // Three frames of 0.1 s count in full here, although the scaled clock has not moved.
    EXPECT_NEAR(Time::unscaledTime(), 0.3f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST(Clock, NegativeOrNonFiniteScaleIsAPause) {
    TestWorld world;
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // NaN is not below zero in a comparison, so a check for negative values alone would let it
    // through.
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
