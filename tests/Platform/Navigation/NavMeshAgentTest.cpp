/*
 * Sends navigation agents over small scenes and checks where they stand, how they turn and what
 * they report, from a single walk to two crowds passing through each other. Ground, boxes and
 * links are placed before FinishLoad, after which agents are given destinations and frames are
 * stepped. StepUntil runs until a condition holds or a frame limit is reached, and its lambda
 * often gathers what the end state alone would not show, such as the closest approach or the
 * longest step. The case structs drive the parameterised tests and give each its name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Navigation/AgentLinkMover.h"

namespace {

// ---- walking ----

struct WalkCase {
    const char* name;
    bool obstacle;  // a 4x2x4 building in the middle of the way
    // How far from the goal the agent may come to rest; 0 sends it all the way.
    float stoppingDistance;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class AgentWalk : public testing::TestWithParam<WalkCase> {};

// Watches the whole walk as well as its end: one frame inside the building, or one spent walking
// at speed while facing elsewhere, fails the test even if the agent arrives.
TEST_P(AgentWalk, ReachesTheDestinationAroundWhatIsInTheWay) {
    const WalkCase& c = GetParam();
    NavTestWorld world;
    NavGround();
    if (c.obstacle) NavBox("Building", {0, 1, 0}, {4, 2, 4}, NavMeshArea::NotWalkable);
    NavMeshAgent& agent = Agent({-6, 0, 0.2f});
    world.FinishLoad();
    agent.stoppingDistance = c.stoppingDistance;
    const Vector3 goal(6, 0, 0);
    ASSERT_TRUE(agent.SetDestination(goal));

    bool enteredBuilding = false, turnedToVelocity = true;
    int frames = world.StepUntil(
        [&] {
            // The building reaches 2 from its centre and the agent's radius is 0.5, so its centre
            // should stay 2.5 away on x or z; testing against 2.3 leaves 0.2 of slack.
            Vector3 p = agent.transform().position();
            // The building's footprint grown by the agent's radius, less a little slack.
            if (c.obstacle && std::fabs(p.x) < 2.3f && std::fabs(p.z) < 2.3f) enteredBuilding = true;
            // Facing is judged only above a speed of 1 and after frame 60, because the agent
            // starts out turned another way and a slow one has no clear heading. Height is left
            // out, so only the heading on the ground counts.
            Vector3 v = agent.velocity();
            Vector3 flat(v.x, 0, v.z);
            if (flat.magnitude() > 1.0f && Vector3::Angle(agent.transform().forward(), flat) > 60.0f &&
                world.time().frameCount > 60)
                turnedToVelocity = false;
            // Both are needed: without the speed, an agent running past the goal would count as
            // arrived, and without the distance, one that has not yet set off would.
            return agent.remainingDistance() <= c.stoppingDistance + 0.05f &&
                   agent.velocity().magnitude() < 0.05f;
        },
        60 * 20);

    // Reaching the limit means the condition never held, so the count must stay below 1200 frames,
    // or 20 s.
    EXPECT_LT(frames, 60 * 20) << "never came to rest at the goal";
    Vector3 end = agent.transform().position();
    Vector3 flatGap(end.x - goal.x, 0, end.z - goal.z);
    EXPECT_LE(flatGap.magnitude(), c.stoppingDistance + 0.1f);
    EXPECT_NEAR(end.y, 0, 0.1f);
    EXPECT_FALSE(enteredBuilding) << "walked through the building";
    EXPECT_TRUE(turnedToVelocity) << "did not face the way it walked";
    EXPECT_TRUE(agent.isOnNavMesh());
}

INSTANTIATE_TEST_SUITE_P(Navigation, AgentWalk,
                         testing::Values(WalkCase{"OpenGround", false, 0.0f},
                                         WalkCase{"AroundABuilding", true, 0.0f},
                                         WalkCase{"AroundABuildingStopsShort", true, 1.5f}),
                         [](const testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

// ---- turning ----

struct TurnCase {
    const char* name;
    Vector3 startEuler;  // degrees
    Vector3 goal;        // from (0, 0, 0) on open ground
    // Degrees per second.
    float angularSpeed;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class AgentTurn : public testing::TestWithParam<TurnCase> {};

// Compares every frame's turn with the angular speed, and the total with the time the shortest
// turn needs. Going the long way round would run out of frames.
TEST_P(AgentTurn, TurnsTheShortWayAtItsAngularSpeedUntilItFacesItsWay) {
    const TurnCase& c = GetParam();
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({0, 0, 0});
    agent.transform().SetRotation(Quaternion::Euler(c.startEuler));
    agent.angularSpeed = c.angularSpeed;
    world.FinishLoad();
    ASSERT_TRUE(agent.SetDestination(c.goal));

    // The agent starts at the origin, so the goal itself gives the direction to face.
    const Vector3 way = c.goal.normalized();
    const float dt = 1.0f / 60;
    // NearlyAbout turns from 95 to 270 degrees, 175 the short way. At 240 a second that takes 0.73
    // s, which rounds up to 44 frames, and the 5 spare ones make 49.
    const float start = Quaternion::Angle(agent.transform().rotation(), Quaternion::LookRotation(way));
    // The short way round takes start / angularSpeed; a few frames more while it gets going.
    const int framesToFace = static_cast<int>(std::ceil(start / c.angularSpeed / dt)) + 5;
    float widestStep = 0;
    for (int f = 0; f < framesToFace; ++f) {
        Quaternion before = agent.transform().rotation();
        world.Step();
        widestStep = std::max(widestStep, Quaternion::Angle(before, agent.transform().rotation()));
    }
    // At 120 degrees a second a frame may turn 2 degrees; the 0.05 is for rounding.
    EXPECT_LE(widestStep, c.angularSpeed * dt + 0.05f) << "turned faster than its angular speed";
    EXPECT_LT(Vector3::Angle(agent.transform().forward(), way), 2.0f) << "does not face its way in time";
    // Matters for the case that starts pitched by 30 and rolled by 10 degrees: it has to lose the
    // tilt as well as find its heading.
    EXPECT_GT(agent.transform().up().y, 0.999f) << "stands upright once turned";
    Vector3 v = agent.velocity();
    EXPECT_LT(Vector3::Angle(agent.transform().forward(), Vector3(v.x, 0, v.z)), 2.0f);
}

// RightOverWest goes from 200 to about 297 degrees, past west at 270. In AtOnceWithAFastTurn a
// frame allows over 16000 degrees, so the whole turn fits into one step.
INSTANTIATE_TEST_SUITE_P(Navigation, AgentTurn,
                         testing::Values(TurnCase{"QuarterLeft", {0, 0, 0}, {-6, 0, 0}, 120},
                                         TurnCase{"QuarterRight", {0, 0, 0}, {6, 0, 0}, 120},
                                         TurnCase{"RightOverWest", {0, 200, 0}, {-6, 0, 3}, 90},
                                         TurnCase{"NearlyAbout", {0, 95, 0}, {-6, 0, 0}, 240},
                                         TurnCase{"UprightFromATiltedBody", {30, 45, 10}, {0, 0, 6}, 180},
                                         TurnCase{"AtOnceWithAFastTurn", {0, 0, 0}, {-6, 0, -6}, 1e6f}),
                         [](const testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

TEST(AgentBody, RidesBaseOffsetAboveTheSurfaceAsItChanges) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-4, 0, 0});
    world.FinishLoad();
    agent.SetDestination({4, 0, 0});
    // Each offset gets 10 frames while the agent walks. Ending on 0 again shows that the height
    // follows the field down as well as up.
    for (float offset : {0.0f, 0.5f, 1.25f, 0.0f}) {
        agent.baseOffset = offset;
        world.Step(10);
        EXPECT_NEAR(agent.transform().position().y, offset, 0.02f) << "base offset " << offset;
    }
    EXPECT_GT(agent.transform().position().x, -3.5f) << "kept walking meanwhile";
}

TEST(AgentBody, StopsWhenToldAndGoesOnAfterwards) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    world.FinishLoad();
    agent.SetDestination({6, 0, 0});
    world.Step(30);
    agent.SetIsStopped(true);
    // Gives the agent a second to brake before its place is noted; the 30 frames after that must
    // then show no drift.
    world.Step(60);
    float heldAt = agent.transform().position().x;
    world.Step(30);
    EXPECT_NEAR(agent.transform().position().x, heldAt, 0.01f);
    // Stopping keeps the path, so the walk resumes below without another SetDestination.
    EXPECT_TRUE(agent.hasPath());
    agent.SetIsStopped(false);
    world.StepUntil([&] { return agent.transform().position().x > 5.8f; }, 60 * 10);
    EXPECT_GT(agent.transform().position().x, 5.8f);
}

// A chaser told its quarry's place every frame, the quarry standing still: the path is not planned anew
// each time, so it stays known and the walk is as quick as after a single call.
TEST(AgentBody, ToldTheSameDestinationEveryFrameItKeepsItsPathAndWalksOn) {
    NavTestWorld world;
    NavGround();
    NavBox("Building", {0, 1, 0}, {4, 2, 4}, NavMeshArea::NotWalkable);
    // The two start and end on opposite sides of the building's centre line, at z = -1 and z = 1,
    // so their ways are equally long and the frame counts can be compared.
    NavMeshAgent& once = Agent({-6, 0, -1}, "Once");
    NavMeshAgent& again = Agent({-6, 0, 1}, "Again");
    world.FinishLoad();
    once.SetDestination({6, 0, -1});
    again.SetDestination({6, 0, 1});
    // Lets the first paths be found, so that a pending path inside the loop can only come from a
    // repeated call.
    world.Step();
    // -1 stands for not there yet; the loop runs until both have a frame number or 10 s have
    // passed.
    int frames[2] = {-1, -1};
    for (int i = 0; i < 60 * 10 && (frames[0] < 0 || frames[1] < 0); ++i) {
        again.SetDestination({6, 0, 1});
        // Read straight after the repeated call and before any step, when a newly requested path
        // would still be pending.
        EXPECT_FALSE(again.pathPending()) << "frame " << i;
        EXPECT_TRUE(std::isfinite(again.remainingDistance())) << "frame " << i;
        world.Step();
        if (frames[0] < 0 && once.remainingDistance() < 0.1f) frames[0] = i;
        if (frames[1] < 0 && again.remainingDistance() < 0.1f) frames[1] = i;
        // Leaves at the first failure instead of repeating it for up to 600 frames.
        if (HasFailure()) break;
    }
    ASSERT_GE(frames[0], 0);
    ASSERT_GE(frames[1], 0) << "never got there";
    EXPECT_NEAR(frames[1], frames[0], 3);
}

TEST(AgentBody, WithoutUpdatePositionTheTransformStaysAndNextPositionWalks) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    // With this off, the agent's own position and the transform part ways: the walk shows in
    // nextPosition only.
    agent.updatePosition = false;
    world.FinishLoad();
    agent.SetDestination({6, 0, 0});
    world.Step(60);
    EXPECT_NEAR(agent.transform().position().x, -6, 1e-4f) << "the transform is the caller's";
    EXPECT_GT(agent.nextPosition().x, -4.0f) << "the agent itself walks";
    // Takes effect at once, without a step, and keeps the destination: the agent walks on from x =
    // -5.
    agent.SetNextPosition({-5, 0, 0});
    EXPECT_NEAR(agent.nextPosition().x, -5, 0.05f);
    world.StepUntil([&] { return agent.nextPosition().x > 5.8f; }, 60 * 10);
    EXPECT_GT(agent.nextPosition().x, 5.8f) << "kept its path after being moved";
}

TEST(AgentBody, StandsWhileTheClockIsStopped) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    world.FinishLoad();
    agent.SetDestination({6, 0, 0});
    world.Step(20);
    // Frames still run at time scale 0, but no game time passes, so the agent must not move in any
    // of the 30.
    world.SetTimeScale(0);
    Vector3 paused = agent.transform().position();
    world.Step(30);
    EXPECT_EQ(agent.transform().position(), paused);
    world.SetTimeScale(1);
    world.Step(30);
    EXPECT_GT(agent.transform().position().x, paused.x + 0.5f);
}

TEST(AgentBody, KeepsItsDestinationWhenTheMeshIsRebuilt) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    world.FinishLoad();
    agent.SetDestination({6, 0, 0});
    world.Step(20);
    // Replaces the mesh in mid-walk. The agent has to be on the new one as soon as this returns
    // and to finish the walk without being sent again.
    ASSERT_TRUE(world.nav().Rebuild());
    EXPECT_TRUE(agent.isOnNavMesh());
    world.StepUntil([&] { return agent.transform().position().x > 5.8f; }, 60 * 10);
    EXPECT_GT(agent.transform().position().x, 5.8f);
}

// ---- placing on the mesh ----

enum class PlaceBy { Enabled, MovedAfterwards };

// One way of putting an agent above a surface: either it is enabled there on a live object, or it
// already stands on the mesh and its transform is lifted.
struct SnapCase {
    const char* name;
    Vector3 start;
    PlaceBy by;
    // Height of the surface straight below the start, 0 for the ground and 2 for the roof.
    float expectedY;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class AgentSnap : public testing::TestWithParam<SnapCase> {};

// A walkable 6x6 roof 2 high at x = 6; open ground elsewhere.
TEST_P(AgentSnap, LandsOnTheSurfaceBelowBeforeTheNextFrame) {
    const SnapCase& c = GetParam();
    NavTestWorld world;
    NavGround(30, 30);
    // Centred 1 up and 2 high, it spans y from 0 to 2 and x from 3 to 9, so the start at x = -5
    // has only ground below it.
    NavBox("House", {6, 1, 0}, {6, 2, 6});
    world.FinishLoad();
    world.Step();

    NavMeshAgent* agent = nullptr;
    if (c.by == PlaceBy::Enabled) {
        agent = &Agent(c.start);  // enabled on an active object: placed at once
    } else {
        // As a spawner does: placed on the ground, then lifted by three and left for one frame.
        agent = &Agent({c.start.x, 0, c.start.z});
        agent->transform().SetPosition(c.start);
        world.Step();
    }
    EXPECT_NEAR(agent->transform().position().y, c.expectedY, 0.05f);
    // A snap to the nearest surface in any direction could slide off to a neighbouring one; the
    // agent has to come straight down.
    EXPECT_NEAR(agent->transform().position().x, c.start.x, 0.05f) << "moved sideways";
    EXPECT_TRUE(agent->isOnNavMesh());
    // Further frames must not lift the agent again or drop it through the roof.
    world.Step(3);
    EXPECT_NEAR(agent->transform().position().y, c.expectedY, 0.05f) << "stays there";
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, AgentSnap,
    testing::Values(SnapCase{"GroundWhenEnabled", {-5, 3, 2}, PlaceBy::Enabled, 0.0f},
                    SnapCase{"GroundWhenLifted", {-5, 3, 2}, PlaceBy::MovedAfterwards, 0.0f},
                    SnapCase{"RoofWhenEnabled", {6, 3, 0}, PlaceBy::Enabled, 2.0f},
                    SnapCase{"RoofWhenLifted", {6, 3, 0}, PlaceBy::MovedAfterwards, 2.0f},
                    SnapCase{"GroundFromFiveAbove", {-5, 4.9f, -3}, PlaceBy::Enabled, 0.0f}),
    [](const testing::TestParamInfo<SnapCase>& i) { return std::string(i.param.name); });

// Places people the way the Infection spawner does: a template copy on the ground, parented under the
// spawner keeping its place, lifted by three, and judged 0.05 s later.
class Spawner : public Behaviour {
public:
    // The template to copy. It and the spots have to be set before Start runs, which launches the
    // routine.
    GameObject* person = nullptr;
    std::vector<Vector3> spots;
    // One entry per spot, in the same order, taken after the wait.
    std::vector<float> heights;
    // Handles one spot after another: copy, parent, lift by 3, wait, read the height. A wait of
    // 0.05 s is about 3 frames, so three spots fit well within the 20 frames the test steps.
    Routine Place() {
        for (Vector3 spot : spots) {
            GameObject& p = Instantiate(*person, spot, Quaternion::identity());
            p.transform().SetParent(&transform(), true);
            p.transform().SetPosition(p.transform().position() + Vector3(0, 3, 0));
            co_await WaitForSeconds(0.05f);
            heights.push_back(p.transform().position().y);
        }
    }
    void Start() override { StartRoutine(Place()); }
};

TEST(AgentSnap, PeoplePlacedByASpawnerSettleWithinItsWait) {
    NavTestWorld world;
    NavGround(40, 40);
    NavBox("House", {6, 1, 0}, {6, 2, 6});
    GameObject& holder = GameObject::Create("Templates");
    // The holder is switched off before the template is created under it, so the template's own
    // agent is not active in the scene and only its copies are placed.
    holder.SetActive(false);
    GameObject& person = GameObject::Create("person", &holder.transform());
    person.AddComponent<NavMeshAgent>();
    world.FinishLoad();
    auto& spawner = At("Spawner", {0, 0, 0}).AddComponent<Spawner>();
    spawner.person = &person;
    spawner.spots = {{-10, 0, 4}, {6, 0, 0}, {15, 0, -15}};
    world.Step(20);
    // Stops the test if the routine did not finish, since the lines below index all three heights.
    ASSERT_EQ(spawner.heights.size(), 3u);
    EXPECT_NEAR(spawner.heights[0], 0, 0.05f) << "open ground";
    EXPECT_NEAR(spawner.heights[1], 2, 0.05f) << "on the roof";
    EXPECT_NEAR(spawner.heights[2], 0, 0.05f) << "open ground";
}

TEST(AgentSnap, TooFarFromTheMeshStaysInertWithAnErrorAndJoinsWhenWarpedBack) {
    NavTestWorld world;
    NavGround();
    world.FinishLoad();
    // At 30 above the ground no mesh is near enough. The agent stays where it is, off the mesh,
    // until Warp names a point that is close to it.
    NavMeshAgent& agent = Agent({0, 30, 0}, "Balloon");
    world.Step();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(LoggedErrorContaining("NavMeshAgent on /Balloon: no navigation mesh within"));
    EXPECT_FLOAT_EQ(agent.transform().position().y, 30) << "left where it was";
    EXPECT_TRUE(agent.Warp({1, 0, 1}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0, 0.05f);
}

TEST(AgentSnap, DisabledAndEnabledAgainPlacesItselfAnew) {
    NavTestWorld world;
    NavGround();
    world.FinishLoad();
    NavMeshAgent& agent = Agent({0, 0, 0});
    // Disabling takes the agent off the mesh at once, so the move below is made while nothing is
    // steering it.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.transform().SetPosition({3, 2.5f, 3});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0, 0.05f);
    // Enabling again must not count the same agent twice.
    EXPECT_EQ(world.nav().agentCount(), 1u);
}

// ---- off-mesh links ----

// Two platforms with a 3-wide gap between x = -1.5 and x = 1.5, and a link across.
struct Gap {
    // Both boxes have their tops at y = 0; West ends at x = -1.5 and East begins at 1.5. Build
    // this before FinishLoad, so that the mesh takes in the platforms and the link together.
    explicit Gap(bool bidirectional = true) {
        NavBox("West", {-6.5f, -0.5f, 0}, {10, 1, 8});
        NavBox("East", {6.5f, -0.5f, 0}, {10, 1, 8});
        GameObject& l = At("Jump", {-2, 0, 0});
        link = &l.AddComponent<OffMeshLink>();
        // The link's points are relative to the Jump object at x = -2, so they lie at x = -2.5 and
        // x = 2.5, each one unit in from its platform's edge.
        link->startPoint = {-0.5f, 0, 0};
        link->endPoint = {4.5f, 0, 0};
        link->bidirectional = bidirectional;
    }
    // Belongs to the object in the scene; it is valid only as long as that object lives.
    OffMeshLink* link;
};

// Who carries the agent over the link: the crowd by itself, or an AgentLinkMover added to the
// agent.
enum class Crossing { ByTheCrowd, ByLinkMover };

struct LinkCase {
    const char* name;
    Crossing by;
    bool bidirectional;
    float fromX, toX;
    // Whether the agent should reach the far side; false for the walk against a one-way link.
    bool crosses;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class AgentLink : public testing::TestWithParam<LinkCase> {};

// Runs the same walk with each way of crossing and in both directions, noting on every frame what
// the link and the mover report. Where the link forbids the way, only the agent's side of the gap
// is checked.
TEST_P(AgentLink, CrossesTheGapOnlyWhereTheLinkAllows) {
    const LinkCase& c = GetParam();
    NavTestWorld world;
    Gap gap(c.bidirectional);
    NavMeshAgent& agent = Agent({c.fromX, 0, 0.5f});
    AgentLinkMover* mover = nullptr;
    if (c.by == Crossing::ByLinkMover) {
        mover = &agent.gameObject().AddComponent<AgentLinkMover>();
        mover->hopDuration = 0.4f;
        mover->hopHeight = 1.0f;
    }
    world.FinishLoad();
    // A two-way link is still a single link in the mesh.
    ASSERT_EQ(world.nav().mesh()->links().size(), 1u);
    agent.SetDestination({c.toX, 0, 0.5f});

    bool sawLink = false, sawHop = false;
    float highest = -1, longestStep = 0;
    Vector3 last = agent.transform().position();
    NavMeshAgent::OffMeshLinkData seen;
    world.StepUntil(
        [&] {
            // Chasers ask for their target again and again, hops included.
            if (world.time().frameCount % 30 == 0) agent.SetDestination({c.toX, 0, 0.5f});
            // Catches a teleport. The link spans 5 units, and a hop of 0.4 s covers them in about
            // 24 frames, roughly 0.2 a frame, so the limit of 0.6 leaves room while a jump across
            // would exceed it.
            longestStep = std::max(longestStep, Vector3::Distance(last, agent.transform().position()));
            last = agent.transform().position();
            if (agent.isOnOffMeshLink()) {
                sawLink = true;
                // Copied while the agent is on the link, because by the time of the checks it has
                // left it.
                seen = agent.currentOffMeshLinkData();
            }
            if (mover && mover->hopping()) sawHop = true;
            highest = std::max(highest, agent.transform().position().y);
            return std::fabs(agent.transform().position().x - c.toX) < 0.2f;
        },
        60 * 15);

    Vector3 end = agent.transform().position();
    if (!c.crosses) {
        EXPECT_FALSE(sawLink);
        // Compares the signs of the start and end positions: starting at x = 6, it must still be
        // on the positive side.
        EXPECT_EQ(end.x > 0, c.fromX > 0) << "stayed on its own side";
        return;
    }
    EXPECT_NEAR(end.x, c.toX, 0.2f);
    EXPECT_NEAR(end.y, 0, 0.05f);
    EXPECT_LT(longestStep, 0.6f) << "no jumps from one frame to the next";
    EXPECT_TRUE(sawLink);
    ASSERT_TRUE(seen.valid);
    // The link is entered at the end nearest the agent.
    EXPECT_NEAR(seen.startPos.x, c.fromX < 0 ? -2.5f : 2.5f, 0.1f);
    // The data follow the direction of travel: westward, the start is at 2.5 and the end at -2.5,
    // the reverse of how the link was set up.
    EXPECT_NEAR(seen.endPos.x, c.fromX < 0 ? 2.5f : -2.5f, 0.1f);
    if (mover) {
        EXPECT_TRUE(sawHop);
        // The hop is set to rise by 1; the highest point seen on a whole frame may fall a little
        // short of that.
        EXPECT_GT(highest, 0.8f) << "hopped over the gap";
    }
    EXPECT_FALSE(agent.isOnOffMeshLink());
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, AgentLink,
    testing::Values(LinkCase{"CrowdEastward", Crossing::ByTheCrowd, true, -6, 6, true},
                    LinkCase{"MoverEastward", Crossing::ByLinkMover, true, -6, 6, true},
                    LinkCase{"MoverWestwardOverTwoWayLink", Crossing::ByLinkMover, true, 6, -6, true},
                    LinkCase{"NoWayBackOverOneWayLink", Crossing::ByLinkMover, false, 6, -6, false}),
    [](const testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

TEST(AgentLink, WithoutAMoverTheAgentWaitsAtTheLinkUntilCompleted) {
    NavTestWorld world;
    Gap gap;
    NavMeshAgent& agent = Agent({-6, 0, 0});
    // Turns off the crossing by the crowd, so the agent stops at the link until
    // CompleteOffMeshLink is called.
    agent.autoTraverseOffMeshLink = false;
    world.FinishLoad();
    agent.SetDestination({6, 0, 0});
    world.StepUntil([&] { return agent.isOnOffMeshLink(); }, 60 * 10);
    ASSERT_TRUE(agent.isOnOffMeshLink());
    // Waits 4 times 30 frames, 2 s in all. The repeated requests must neither take the agent off
    // the link nor start it across.
    for (int i = 0; i < 4; ++i) {
        agent.SetDestination({6, 0, 0});  // asked again while it waits, as chasers do
        world.Step(30);
    }
    EXPECT_TRUE(agent.isOnOffMeshLink()) << "still waiting";
    EXPECT_LT(agent.transform().position().x, -1.4f) << "still on its side";
    // Places the agent at the far end immediately, before any step, and the step after it must not
    // pull the agent back. The destination given earlier still holds.
    agent.CompleteOffMeshLink();
    EXPECT_NEAR(agent.transform().position().x, 2.5f, 0.1f) << "put at the link's end";
    EXPECT_FALSE(agent.isOnOffMeshLink());
    world.Step();
    EXPECT_NEAR(agent.transform().position().x, 2.5f, 0.2f) << "walks on from the link's end";
    world.StepUntil([&] { return agent.transform().position().x > 5.8f; }, 60 * 10);
    EXPECT_GT(agent.transform().position().x, 5.8f) << "walked on to its destination";
}

// ---- bad input ----

TEST(AgentBadInput, NoMeshInTheSceneIsAnErrorLineNamingTheObjectAndTheAgentIsInert) {
    NavTestWorld world;
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});  // a collider, but nothing marked for navigation
    NavMeshAgent& agent = Agent({1, 2, 1}, "Lost");
    world.FinishLoad();
    world.Step(2);
    EXPECT_TRUE(LoggedErrorContaining("NavMeshAgent on /Lost: there is no navigation mesh in this scene"));
    EXPECT_FALSE(agent.isOnNavMesh());
    // Without a mesh the calls report failure, the velocity stays zero and the remaining distance
    // is infinite, so a caller waiting for a small distance does not take the agent for arrived.
    EXPECT_FALSE(agent.SetDestination({3, 0, 3}));
    EXPECT_FALSE(agent.Warp({0, 0, 0}));
    world.Step(10);
    EXPECT_EQ(agent.velocity(), Vector3());
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    // Counts this agent's lines after 12 frames, during which the failed calls above could have
    // repeated the message.
    int lines = 0;
    for (const Log::Line& l : Log::Captured())
        if (l.text.find("/Lost: there is no navigation mesh") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "said once, not every frame";
}

struct BadCall {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the agent passed in.
    void (*call)(NavMeshAgent&);
    // The beginning of the expected message, naming the object and the value refused.
    const char* error;
};

void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class AgentNonFinite : public testing::TestWithParam<BadCall> {};

// Feeds one bad value into a walk already under way. The value must be dropped, not stored: the
// agent still has to reach x = 5.8 by the path it had.
TEST_P(AgentNonFinite, IsRefusedWithAnErrorLineAndTheWalkGoesOn) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({-6, 0, 0}, "Walker");
    world.FinishLoad();
    agent.SetDestination({6, 0, 0});
    world.Step(10);
    GetParam().call(agent);
    world.StepUntil([&] { return agent.transform().position().x > 5.8f; }, 60 * 10);
    // Checked after the walk because a field such as speed is merely assigned, so its bad value
    // can be noticed only in a later step.
    EXPECT_TRUE(LoggedErrorContaining(GetParam().error));
    EXPECT_GT(agent.transform().position().x, 5.8f) << "kept its path";
    EXPECT_TRUE(agent.transform().position().isFinite());
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, AgentNonFinite,
    testing::Values(BadCall{"Destination",
                            [](NavMeshAgent& a) {
                                EXPECT_FALSE(a.SetDestination({std::nanf(""), 0, 0}));
                            },
                            "NavMeshAgent on /Walker: destination (nan"},
                    BadCall{"InfiniteDestination",
                            [](NavMeshAgent& a) {
                                a.SetDestination({0, 0, std::numeric_limits<float>::infinity()});
                            },
                            "NavMeshAgent on /Walker: destination"},
                    BadCall{"Velocity",
                            [](NavMeshAgent& a) {
                                a.SetVelocity({std::nanf(""), 0, 0});
                            },
                            "NavMeshAgent on /Walker: velocity"},
                    BadCall{"Warp",
                            [](NavMeshAgent& a) {
                                EXPECT_FALSE(a.Warp({0, std::nanf(""), 0}));
                            },
                            "NavMeshAgent on /Walker: Warp to"},
                    BadCall{"Speed", [](NavMeshAgent& a) { a.speed = std::nanf(""); },
                            "NavMeshAgent on /Walker: speed nan"}),
    [](const testing::TestParamInfo<BadCall>& i) { return std::string(i.param.name); });

TEST(AgentBadInput, AnObjectMovedToNaNLeavesTheMeshWithAnErrorLine) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& agent = Agent({0, 0, 0}, "Glitch");
    world.FinishLoad();
    agent.transform().SetPosition({std::nanf(""), 0, 0});
    world.Step(2);
    EXPECT_TRUE(LoggedErrorContaining("NavMeshAgent on /Glitch: moved to"));
    EXPECT_FALSE(agent.isOnNavMesh());
    // No Warp is needed this time: moving the transform to a finite place near the mesh is enough
    // for the agent to rejoin on the next step.
    agent.transform().SetPosition({1, 1, 1});
    world.Step();
    EXPECT_TRUE(agent.isOnNavMesh()) << "back once it stands somewhere sensible";
    EXPECT_NEAR(agent.transform().position().y, 0, 0.05f);
}

// Counts the trigger callbacks on the object it is added to.
class TriggerLog : public Behaviour {
public:
    int entered = 0, left = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
    void OnTriggerExit(Collider&) override { ++left; }
};

TEST(AgentPhysics, AnAgentsTriggerMovesWithItAndReportsEnterAndExit) {
    NavTestWorld world;
    NavGround();
    // Spans x from -1 to 1 and z from -3 to 3, across the agent's straight way along z = 0.
    GameObject& zone = StaticBox("Zone", {0, 1, 0}, {2, 2, 6}, true);
    auto& log = zone.AddComponent<TriggerLog>();
    NavMeshAgent& agent = Agent({-6, 0, 0});
    auto& body = agent.gameObject().AddComponent<SphereCollider>();
    body.isTrigger = true;
    // Raises the sphere to half the zone's height, so it passes through the middle.
    body.center = {0, 1, 0};
    world.FinishLoad();
    agent.SetDestination({6, 0, 0});
    world.StepUntil([&] { return agent.transform().position().x > 5.8f; }, 60 * 10);
    // Exactly one each: reporting again on every frame inside would push the count higher.
    EXPECT_EQ(log.entered, 1);
    EXPECT_EQ(log.left, 1);
}

TEST(AgentLifecycle, DestroyedMidWalkLeavesTheCrowdAndOthersWalkOn) {
    NavTestWorld world;
    NavGround();
    NavMeshAgent& a = Agent({-6, 0, -2}, "A");
    NavMeshAgent& b = Agent({-6, 0, 2}, "B");
    world.FinishLoad();
    a.SetDestination({6, 0, -2});
    b.SetDestination({6, 0, 2});
    world.Step(20);
    // The object goes at the end of the frame, so a step is needed before the agents are counted.
    Destroy(a.gameObject());
    world.Step();
    EXPECT_EQ(world.nav().agentCount(), 1u);
    world.StepUntil([&] { return b.transform().position().x > 5.8f; }, 60 * 10);
    EXPECT_GT(b.transform().position().x, 5.8f);
}

TEST(AgentLifecycle, ManyAgentsOutgrowTheCrowdAndKeepTheirWay) {
    NavTestWorld world;
    NavGround(60, 60);
    world.FinishLoad();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        // Ten rows of 20, spaced 2.5 apart: x runs from -25 to 22.5 and z from -25 to -2.5, inside
        // the ground's 30 either way.
        NavMeshAgent& a = Agent({-25.0f + (i % 20) * 2.5f, 0, -25.0f + (i / 20) * 2.5f});
        // Everyone is sent 2 units the same way, so the goals are as far apart as the starts and
        // nobody has to cross another's path.
        a.SetDestination(a.transform().position() + Vector3(2, 0, 0));
        agents.push_back(&a);
    }
    EXPECT_EQ(world.nav().agentCount(), 200u);
    world.Step(60 * 4);
    int arrived = 0;
    for (NavMeshAgent* a : agents)
        if (a->remainingDistance() < 0.3f) ++arrived;
    // Allows 10 of the 200 to be still short of their goals after 4 s.
    EXPECT_GE(arrived, 190);
}

}  // namespace

namespace {

// Game-code tests build bare worlds; agents in them must neither fault nor fill the log.
TEST(AgentLifecycle, InAWorldWithoutTheEngineModulesItIsQuietlyInert) {
    // A bare TestWorld, with no navigation installed. The calls still return and read as inert,
    // the object stays 3 up where it was put, and no error is logged, unlike in a navigation world
    // that has no mesh.
    TestWorld world;
    GameObject& g = GameObject::Create("Walker");
    g.transform().SetPosition({1, 3, 1});
    auto& agent = g.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    world.Step(3);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.velocity(), Vector3());
    EXPECT_EQ(g.transform().position(), Vector3(1, 3, 1));
    EXPECT_FALSE(LoggedErrorContaining("NavMeshAgent"));
}

// ---- crowds ----

struct CrowdCase {
    const char* name;
    // Squared, this is the size of a group: 6 gives 36 in each and 72 in all, 9 gives 162.
    int rows;        // each group stands rows x rows, a body and a bit apart
    // Added to a half turn: 0 sends the groups head on, 90 across each other.
    float crossing;  // degrees between the two groups' ways
};

void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }

class AgentCrowd : public testing::TestWithParam<CrowdCase> {};

// Two groups sent through each other: everyone gets across, and nobody walks into anybody.
TEST_P(AgentCrowd, GroupsPassThroughEachOtherWithoutWalkingIntoOneAnother) {
    const CrowdCase& c = GetParam();
    NavTestWorld world;
    NavGround(60, 60);
    world.FinishLoad();
    struct Walker {
        NavMeshAgent* agent;
        Vector3 goal;
    };
    std::vector<Walker> walkers;
    // Each group starts packed, a body and a bit apart, and is sent to a looser block beyond the other.
    const float spacing = 1.3f, goalSpacing = 2.0f, reach = 10.0f;
    for (int group = 0; group < 2; ++group) {
        // The first group heads along +x. The second heads for 180 degrees, -x, when head on, and
        // for 270 degrees, -z, at right angles.
        float way = (group == 0 ? 0.0f : 180.0f + c.crossing) * Mathf::Deg2Rad;
        Vector3 along(std::cos(way), 0, std::sin(way)), side(-along.z, 0, along.x);
        for (int i = 0; i < c.rows * c.rows; ++i) {
            // Splits the index into a file, centred on 0, and a row counted back from the front.
            // With 6 rows the files run from -2.5 to 2.5 and the rows from 0 to 5.
            float across = i % c.rows - (c.rows - 1) * 0.5f, behind = static_cast<float>(i / c.rows);
            // The front row starts 10 short of the middle and the last of six at 10 + 5 * 1.3 =
            // 16.5. Their goals are swapped front to back: the front row goes to 10 + 5 * 2 = 20
            // beyond the middle, the last row to 10.
            Vector3 from = side * (across * spacing) - along * (reach + behind * spacing);
            // The front ones, there first, take the far end of the block and leave the way in free.
            Vector3 to =
                side * (across * goalSpacing) + along * (reach + (c.rows - 1 - behind) * goalSpacing);
            NavMeshAgent& a =
                Agent(from + Vector3(0, 0, group * 0.3f), "Walker" + std::to_string(walkers.size()));
            walkers.push_back({&a, to});
        }
    }
    world.Step();
    // Destinations are given only once everyone has been placed and a frame has run, so all set
    // off together.
    for (Walker& w : walkers) ASSERT_TRUE(w.agent->SetDestination(w.goal));

    float closest = 1e9f;
    int frames = world.StepUntil(
        [&] {
            // Worked out afresh each frame, so everyone has to be within 1 of their goal at the
            // same time.
            bool all = true;
            for (size_t i = 0; i < walkers.size(); ++i) {
                Vector3 p = walkers[i].agent->transform().position();
                // Compares each pair once a frame. The loops must not stop at the first walker
                // still on its way, or later pairs would go unmeasured.
                for (size_t j = i + 1; j < walkers.size(); ++j) {
                    Vector3 q = walkers[j].agent->transform().position();
                    closest = std::min(closest, Vector3(p.x - q.x, 0, p.z - q.z).magnitude());
                }
                Vector3 left = walkers[i].goal - p;
                if (Vector3(left.x, 0, left.z).magnitude() > 1.0f) all = false;
            }
            return all;
        },
        60 * 40);
    EXPECT_LT(frames, 60 * 40) << "not everyone got across";
    // Bodies of radius 0.5 touch at 1; the crowd lets them brush, not stand inside one another.
    EXPECT_GT(closest, 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Navigation, AgentCrowd,
                         testing::Values(CrowdCase{"HeadOn", 6, 0}, CrowdCase{"AtRightAngles", 6, 90},
                                         CrowdCase{"DenseHeadOn", 9, 0}),
                         [](const testing::TestParamInfo<CrowdCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
