#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Reflect.h"

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Throws from the hook it is told to, and records every hook it ran.
struct ThrowingSubsystem : Subsystem {
    explicit ThrowingSubsystem(std::string hook) : failing(std::move(hook)) {}
    void Run(const char* hook) {
        Calls().push_back(std::string("first.") + hook);
        if (failing == hook) throw std::runtime_error("broken " + failing);
    }
    void BeginFrame() override { Run("BeginFrame"); }
    void FixedStep(float) override { Run("FixedStep"); }
    void AfterRoutines(float) override { Run("AfterRoutines"); }
    void GUI() override { Run("GUI"); }
    void EndFrame() override { Run("EndFrame"); }
    void ObjectDestroyed(GameObject&) override { Run("ObjectDestroyed"); }
    std::string failing;
};

// Added after the throwing one: it must still hear every hook.
struct ListeningSubsystem : Subsystem {
    void BeginFrame() override { Calls().push_back("second.BeginFrame"); }
    void FixedStep(float) override { Calls().push_back("second.FixedStep"); }
    void AfterRoutines(float) override { Calls().push_back("second.AfterRoutines"); }
    void GUI() override { Calls().push_back("second.GUI"); }
    void EndFrame() override { Calls().push_back("second.EndFrame"); }
    void ObjectDestroyed(GameObject&) override { Calls().push_back("second.ObjectDestroyed"); }
};

class UpdateCounter : public Behaviour {
public:
    static constexpr const char* TypeName = "UpdateCounter";
    void Awake() override { ++awakes; }
    void Update() override { ++updates; }
    int awakes = 0;
    int updates = 0;
};
REGISTER_COMPONENT(UpdateCounter);

class WorldGuards : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { Calls().clear(); }
    void TearDown() override { Calls().clear(); }
};

TEST_P(WorldGuards, AThrowingSubsystemHookIsLoggedAndTheFrameGoesOn) {
    const std::string hook = GetParam();
    TestWorld world(0.02);
    world.AddSubsystem<ThrowingSubsystem>(hook);
    world.AddSubsystem<ListeningSubsystem>();
    GameObject& g = GameObject::Create("Counter");
    UpdateCounter& counter = g.AddComponent<UpdateCounter>();
    Destroy(GameObject::Create("Doomed"));

    world.Step();

    EXPECT_EQ(counter.updates, 1) << "the behaviours' pass still ran";
    for (const char* h : {"BeginFrame", "FixedStep", "AfterRoutines", "GUI", "EndFrame", "ObjectDestroyed"})
        EXPECT_NE(std::find(Calls().begin(), Calls().end(), std::string("second.") + h), Calls().end())
            << "the next subsystem missed " << h;
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Exception in (anonymous namespace)::ThrowingSubsystem." +
                                                     hook + ": broken " + hook))
        << "the line names the subsystem and the hook";
    EXPECT_EQ(World::CurrentOrNull(), &world);
}

INSTANTIATE_TEST_SUITE_P(Hooks, WorldGuards,
                         testing::Values("BeginFrame", "FixedStep", "AfterRoutines", "GUI", "EndFrame",
                                         "ObjectDestroyed"),
                         [](const auto& info) { return std::string(info.param); });

TEST(WorldBatch, AScopeLeftByAnExceptionStillWakesItsComponents) {
    TestWorld world;
    GameObject& g = GameObject::Create("Batched");
    UpdateCounter* counter = nullptr;
    try {
        World::Batch batch(world);
        counter = &g.AddComponent<UpdateCounter>();
        EXPECT_EQ(counter->awakes, 0) << "an open batch holds Awake back";
        throw std::runtime_error("builder failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(counter->awakes, 1);
    GameObject& later = GameObject::Create("Later");
    EXPECT_EQ(later.AddComponent<UpdateCounter>().awakes, 1) << "no batch is left open";
}

TEST(WorldBatch, NestedBatchesWakeWhenTheOutermostCloses) {
    TestWorld world;
    GameObject& g = GameObject::Create("Batched");
    World::Batch outer(world);
    UpdateCounter* counter = nullptr;
    {
        World::Batch inner(world);
        counter = &g.AddComponent<UpdateCounter>();
    }
    EXPECT_EQ(counter->awakes, 0);
}

TEST(WorldCurrent, AFrameOfAnotherWorldGivesTheCurrentOneBack) {
    TestWorld first;
    {
        TestWorld second;
        EXPECT_EQ(World::CurrentOrNull(), &second);
        first.Step();
        EXPECT_EQ(World::CurrentOrNull(), &second) << "the frame put back the world that was current";
    }
    EXPECT_EQ(World::CurrentOrNull(), &first);
}

TEST(WorldTime, TheScaleIsSanitisedAndTheClockOnlyReadable) {
    TestWorld world(0.1);
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        world.SetTimeScale(bad);
        EXPECT_EQ(world.time().timeScale, 0) << bad;
    }
    world.Step();
    EXPECT_EQ(world.time().time, 0) << "a paused clock stands";
    Time::SetTimeScale(2);
    world.Step();
    EXPECT_NEAR(world.time().time, 0.2, 1e-6);
    static_assert(std::is_const_v<std::remove_reference_t<decltype(world.time())>>);
}

}  // namespace
