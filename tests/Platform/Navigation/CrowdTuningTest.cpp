#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "NavTestWorld.h"

namespace {

constexpr NavigationSystem::CrowdTuning kSleepy{.restingAgentsSleep = true};

float FlatDistance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0, a.z - b.z).magnitude(); }

// Nine people standing about `at` with nowhere to go, a body and a bit apart.
std::vector<NavMeshAgent*> RestingGroup(Vector3 at = {}) {
    std::vector<NavMeshAgent*> group;
    for (int i = 0; i < 9; ++i)
        group.push_back(&Agent({at.x + (i % 3 - 1) * 1.3f, at.y, at.z + (i / 3 - 1) * 1.3f},
                               "Resting" + std::to_string(i)));
    return group;
}

struct Crossing {
    int frames = 0;
    float closest = 1e9f;  // the walker's nearest approach to anyone of the group
};

// Steps until the walker, already sent off, comes within 0.3 m of `to` (20 s at the most), calling
// eachFrame (if any) after every step.
Crossing Cross(NavTestWorld& world, NavMeshAgent& walker, const std::vector<NavMeshAgent*>& group, Vector3 to,
               const std::function<void()>& eachFrame = {}) {
    Crossing c;
    c.frames = world.StepUntil(
        [&] {
            if (eachFrame) eachFrame();
            for (NavMeshAgent* a : group)
                c.closest = std::min(c.closest,
                                     FlatDistance(a->transform().position(), walker.transform().position()));
            return FlatDistance(walker.transform().position(), to) < 0.3f;
        },
        60 * 20);
    return c;
}

struct TuningCase {
    const char* name;
    NavigationSystem::CrowdTuning tuning;
};

void PrintTo(const TuningCase& c, std::ostream* os) { *os << c.name; }

class CrowdPassing : public testing::TestWithParam<TuningCase> {};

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
    const Crossing crossing = Cross(world, walker, group, {8, 0, 0});
    EXPECT_LT(crossing.frames, 60 * 20) << "the walker never got across";
    // Bodies of radius 0.5 touch at 1; they may brush, not stand inside one another.
    EXPECT_GT(crossing.closest, 0.7f);
    world.Step(120);
    if (sleepy)
        EXPECT_GE(world.nav().sleepingCount(), 9);
    else
        EXPECT_EQ(world.nav().sleepingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Navigation, CrowdPassing,
                         testing::Values(TuningCase{"Defaults", {}},
                                         TuningCase{"RestingAgentsSleep", kSleepy}),
                         [](const testing::TestParamInfo<TuningCase>& i) {
                             return std::string(i.param.name);
                         });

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

// Only the ones in its way wake: a walker passing a row of people at rest, clear of them but within
// reach, leaves them asleep where they stand.
TEST(CrowdSleep, AWalkerPassingClearOfPeopleAtRestLeavesThemAsleep) {
    NavTestWorld world;
    NavGround(30, 30);
    std::vector<NavMeshAgent*> row;
    for (int i = 0; i < 3; ++i) row.push_back(&Agent({(i - 1) * 2.0f, 0, 0}, "Resting" + std::to_string(i)));
    NavMeshAgent& walker = Agent({-8, 0, 1.25f}, "Walker");
    world.FinishLoad();
    world.nav().SetTuning(kSleepy);
    world.Step(30);
    ASSERT_TRUE(walker.SetDestination({8, 0, 1.25f}));
    int fewest = 3;
    world.StepUntil(
        [&] {
            fewest = std::min(fewest, world.nav().sleepingCount());
            return walker.transform().position().x > 7.5f;
        },
        60 * 10);
    EXPECT_GT(walker.transform().position().x, 7.5f);
    EXPECT_EQ(fewest, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(FlatDistance(row[i]->transform().position(), {(i - 1) * 2.0f, 0, 0}), 0, 1e-4f);
}

// People are placed under their spawner: under a turned parent an agent walks where it is sent, and at
// rest leaves its transform exactly as it stands.
TEST(CrowdSleep, AnAgentUnderATurnedParentWalksAndStaysPutAtRest) {
    NavTestWorld world;
    NavGround();
    GameObject& spawner = At("Spawner", {3, 0, 2});
    spawner.transform().SetRotation(Quaternion::Euler(0, 30, 0));
    NavMeshAgent& agent = Agent({3, 0, 2});
    agent.stoppingDistance = 0.1f;  // arrived, it comes to rest
    agent.transform().SetParent(&spawner.transform(), true);
    world.FinishLoad();
    world.nav().SetTuning(kSleepy);
    ASSERT_TRUE(agent.SetDestination({-4, 0, -3}));
    world.StepUntil([&] { return FlatDistance(agent.transform().position(), {-4, 0, -3}) < 0.15f; }, 60 * 5);
    EXPECT_LT(FlatDistance(agent.transform().position(), {-4, 0, -3}), 0.15f);
    world.Step(60);
    ASSERT_EQ(world.nav().sleepingCount(), 1);
    const Vector3 world0 = agent.transform().position(), local0 = agent.transform().localPosition();
    world.Step(60);
    EXPECT_EQ(agent.transform().position(), world0);
    EXPECT_EQ(agent.transform().localPosition(), local0);
    ASSERT_TRUE(agent.SetDestination({2, 0, 4}));
    world.StepUntil([&] { return FlatDistance(agent.transform().position(), {2, 0, 4}) < 0.15f; }, 60 * 5);
    EXPECT_LT(FlatDistance(agent.transform().position(), {2, 0, 4}), 0.15f);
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

namespace {

// Far agents steer on every fourth update only: far meaning more than 5 from the focus.
constexpr NavigationSystem::CrowdTuning kFar{
    .restingAgentsSleep = true, .farFromFocus = 5, .farSteerInterval = 4};

struct FarWorld : NavTestWorld {
    FarWorld() {
        NavGround(40, 20);
        focus = &At("Focus", {-15, 0, 0});
    }
    void Start(const NavigationSystem::CrowdTuning& tuning) {
        FinishLoad();
        nav().SetTuning(tuning);
        nav().SetFocus(focus->transform());
    }
    GameObject* focus;
};

struct Walk {
    int frames = 0;      // until within 0.1 of the destination
    int coasting = 0;    // updates it spent coasting on the way
    float farthest = 0;  // off the straight line from start to destination
};

Walk WalkAcross(FarWorld& world, NavMeshAgent& agent, Vector3 to) {
    Walk w;
    const Vector3 from = agent.transform().position();
    const Vector3 line = (to - from).normalized();
    EXPECT_TRUE(agent.SetDestination(to));
    w.frames = world.StepUntil(
        [&] {
            w.coasting += world.nav().coastingCount();
            const Vector3 off = agent.transform().position() - from;
            w.farthest = std::max(w.farthest, (off - line * Vector3::Dot(off, line)).magnitude());
            return FlatDistance(agent.transform().position(), to) < 0.1f;
        },
        60 * 10);
    return w;
}

TEST(CrowdFarFromFocus, AFarWalkerSteersOnItsTurnsOnlyAndArrivesAsSoonAsANearOne) {
    FarWorld near;
    NavMeshAgent& a = Agent({-14, 0, -2});
    near.Start(kFar);
    const Walk nearWalk = WalkAcross(near, a, {-12, 0, 1});
    EXPECT_EQ(nearWalk.coasting, 0) << "within 5 of the focus it steers every update";

    FarWorld far;
    NavMeshAgent& b = Agent({4, 0, -2});
    far.Start(kFar);
    const Walk farWalk = WalkAcross(far, b, {6, 0, 1});
    ASSERT_LT(farWalk.frames, 60 * 10) << "it never got there";
    EXPECT_NEAR(farWalk.coasting, farWalk.frames * 3 / 4, 3);
    EXPECT_NEAR(farWalk.frames, nearWalk.frames, 3);
    EXPECT_LT(farWalk.farthest, 0.05f);
}

TEST(CrowdFarFromFocus, AFarWalkerSentBackTurnsAndBrakesAsQuicklyAsANearOne) {
    auto turnaround = [](Vector3 start, Vector3 there, Vector3 back) {
        FarWorld world;
        NavMeshAgent& agent = Agent(start);
        world.Start(kFar);
        EXPECT_TRUE(agent.SetDestination(there));
        world.Step(40);
        EXPECT_TRUE(agent.SetDestination(back));
        return world.StepUntil([&] { return agent.velocity().x < 0; }, 60 * 2);
    };
    const int nearFrames = turnaround({-17, 0, 0}, {-11, 0, 0}, {-17, 0, 0});
    const int farFrames = turnaround({3, 0, 0}, {9, 0, 0}, {3, 0, 0});
    EXPECT_LT(nearFrames, 60 * 2);
    EXPECT_LE(farFrames, nearFrames + 1);
}

TEST(CrowdFarFromFocus, WithoutAFocusOrWithItGoneEveryAgentSteersEveryUpdate) {
    FarWorld world;
    NavMeshAgent& agent = Agent({4, 0, 0});
    world.Start(kFar);
    ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
    world.Step(8);
    EXPECT_GT(world.nav().coastingCount(), 0);
    Destroy(*world.focus);
    world.Step();  // gone at the end of the frame
    ASSERT_FALSE(world.nav().focus());
    int coasting = 0;
    world.StepUntil([&] { return (coasting += world.nav().coastingCount()) > 0; }, 20);
    EXPECT_EQ(coasting, 0);
}

TEST(CrowdFarFromFocus, TheSceneUnloadingForgetsTheFocus) {
    FarWorld world;
    world.Start(kFar);
    ASSERT_TRUE(world.nav().focus());
    world.StartUnload();
    EXPECT_FALSE(world.nav().focus());
    EXPECT_EQ(world.nav().tuning().farFromFocus, 0);
}

// A far walker sent through a packed group at rest pushes its way across like a near one, without
// walking into anyone.
TEST(CrowdFarFromFocus, AFarWalkerGoesThroughAGroupAtRestWithoutWalkingIntoAnyone) {
    FarWorld world;
    std::vector<NavMeshAgent*> group = RestingGroup({8, 0, 0});
    NavMeshAgent& walker = Agent({0, 0, 0.1f});
    world.Start(kFar);
    world.Step(30);
    ASSERT_TRUE(walker.SetDestination({16, 0, 0}));
    int coasting = 0;
    const Crossing crossing =
        Cross(world, walker, group, {16, 0, 0}, [&] { coasting += world.nav().coastingCount(); });
    EXPECT_LT(crossing.frames, 60 * 20) << "the walker never got across";
    EXPECT_GT(coasting, crossing.frames / 2);
    EXPECT_GT(crossing.closest, 0.7f);
}

}  // namespace

namespace {

class CrowdHemmedIn : public testing::TestWithParam<TuningCase> {};

// A walker in the middle of a packed group at rest, a tenth of a body apart: the ones it pushes into push
// the ones behind them, and it gets out without walking into anyone. Hemmed in, it may steer on every
// other update only.
TEST_P(CrowdHemmedIn, AWalkerInThePackPushesItsWayOutWithoutWalkingIntoAnyone) {
    NavTestWorld world;
    NavGround(30, 30);
    std::vector<NavMeshAgent*> pack;
    NavMeshAgent* walker = nullptr;
    for (int i = 0; i < 25; ++i) {
        NavMeshAgent& a = Agent({(i % 5 - 2) * 1.1f, 0, (i / 5 - 2) * 1.1f}, "Packed" + std::to_string(i));
        if (i == 12)
            walker = &a;
        else
            pack.push_back(&a);
    }
    world.FinishLoad();
    world.nav().SetTuning(GetParam().tuning);
    world.Step(30);
    ASSERT_TRUE(walker->SetDestination({8, 0, 0}));
    float closest = 1e9f;
    int coasting = 0;
    const int frames = world.StepUntil(
        [&] {
            coasting += world.nav().coastingCount();
            for (NavMeshAgent* a : pack)
                closest = std::min(closest,
                                   FlatDistance(a->transform().position(), walker->transform().position()));
            return FlatDistance(walker->transform().position(), {8, 0, 0}) < 0.3f;
        },
        60 * 20);
    EXPECT_LT(frames, 60 * 20) << "the walker never got out";
    EXPECT_GT(closest, 0.7f);
    if (GetParam().tuning.pressedSteerInterval > 1)
        EXPECT_GT(coasting, 0);
    else
        EXPECT_EQ(coasting, 0);
}

INSTANTIATE_TEST_SUITE_P(Navigation, CrowdHemmedIn,
                         testing::Values(TuningCase{"Defaults", {}},
                                         TuningCase{"RestingAgentsSleep", kSleepy},
                                         TuningCase{"HemmedInSteersEveryOther",
                                                    {.restingAgentsSleep = true, .pressedSteerInterval = 2}}),
                         [](const testing::TestParamInfo<TuningCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
