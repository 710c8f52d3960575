#include <gtest/gtest.h>

#include <vector>

#include "NavTestWorld.h"

namespace {

constexpr NavigationSystem::CrowdTuning kSleepy{.restingAgentsSleep = true};

float FlatDistance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0, a.z - b.z).magnitude(); }

// Nine people standing about with nowhere to go, a body and a bit apart.
std::vector<NavMeshAgent*> RestingGroup() {
    std::vector<NavMeshAgent*> group;
    for (int i = 0; i < 9; ++i)
        group.push_back(&Agent({(i % 3 - 1) * 1.3f, 0, (i / 3 - 1) * 1.3f}, "Resting" + std::to_string(i)));
    return group;
}

struct PassCase {
    const char* name;
    NavigationSystem::CrowdTuning tuning;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class CrowdPassing : public testing::TestWithParam<PassCase> {};

// A walker sent straight through a group at rest gets across without walking into anyone: the ones in
// its way are woken and step aside. Sleeping ones sleep again once nobody pushes them.
TEST_P(CrowdPassing, AWalkerGoesThroughAGroupAtRestWithoutWalkingIntoAnyone) {
    NavTestWorld world;
    NavGround(30, 30);
    std::vector<NavMeshAgent*> group = RestingGroup();
    NavMeshAgent& walker = Agent({-8, 0, 0.1f}, "Walker");
    world.FinishLoad();
    world.nav().SetTuning(GetParam().tuning);
    world.Step(30);
    const bool sleepy = GetParam().tuning.restingAgentsSleep;
    EXPECT_EQ(world.nav().sleepingCount(), sleepy ? 10 : 0) << "the walker too, before it is sent off";

    ASSERT_TRUE(walker.SetDestination({8, 0, 0}));
    float closest = 1e9f;
    int frames = world.StepUntil(
        [&] {
            for (NavMeshAgent* a : group)
                closest =
                    std::min(closest, FlatDistance(a->transform().position(), walker.transform().position()));
            return FlatDistance(walker.transform().position(), {8, 0, 0}) < 0.3f;
        },
        60 * 20);
    EXPECT_LT(frames, 60 * 20) << "the walker never got across";
    // Bodies of radius 0.5 touch at 1; they may brush, not stand inside one another.
    EXPECT_GT(closest, 0.7f);
    world.Step(120);
    if (sleepy)
        EXPECT_GE(world.nav().sleepingCount(), 9);
    else
        EXPECT_EQ(world.nav().sleepingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Navigation, CrowdPassing,
                         testing::Values(PassCase{"Defaults", {}}, PassCase{"RestingAgentsSleep", kSleepy}),
                         [](const testing::TestParamInfo<PassCase>& i) { return std::string(i.param.name); });

TEST(CrowdSleep, ASleepingAgentSentOffWalksAtOnce) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    world.FinishLoad();
    world.nav().SetTuning(kSleepy);
    world.Step(10);
    ASSERT_EQ(world.nav().sleepingCount(), 1);
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    world.Step();
    EXPECT_EQ(world.nav().sleepingCount(), 0);
    EXPECT_GT(agent.velocity().magnitude(), 0);
    world.StepUntil([&] { return agent.transform().position().x > 3.8f; }, 60 * 5);
    EXPECT_GT(agent.transform().position().x, 3.8f);
}

TEST(CrowdSleep, MovedByOthersWhileAsleepItStaysWhereItWasPut) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    world.FinishLoad();
    world.nav().SetTuning(kSleepy);
    world.Step(10);
    ASSERT_EQ(world.nav().sleepingCount(), 1);
    agent.transform().SetPosition({3, 2, 1});  // a spawner lifting it over the ground
    world.Step(10);
    EXPECT_NEAR(FlatDistance(agent.transform().position(), {3, 0, 1}), 0, 1e-3f);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.05f);
    EXPECT_EQ(world.nav().sleepingCount(), 1) << "at rest again where it landed";
}

TEST(CrowdSleep, AnAgentAtRestWithSomeoneInsideItIsPushedOutBeforeItSleeps) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& a = Agent({0, 0, 0}, "A");
    NavMeshAgent& b = Agent({0.3f, 0, 0}, "B");
    world.FinishLoad();
    world.nav().SetTuning(kSleepy);
    world.Step(60);
    EXPECT_GT(FlatDistance(a.transform().position(), b.transform().position()), 0.9f);
    EXPECT_EQ(world.nav().sleepingCount(), 2);
}

TEST(CrowdTuning, TheSceneUnloadingPutsTheDefaultsBack) {
    NavTestWorld world;
    NavGround();
    world.FinishLoad();
    world.nav().SetTuning(kSleepy);
    world.StartUnload();
    EXPECT_FALSE(world.nav().tuning().restingAgentsSleep);
}

}  // namespace
