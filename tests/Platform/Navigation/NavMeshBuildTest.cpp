/*
 * Builds small scenes out of boxes and checks the navigation mesh that results: where it is
 * walkable, how high it lies, which links it holds and what gets logged. Most tests create a
 * NavTestWorld, add ground, blocks, marks or settings, and then call FinishLoad, after which the
 * mesh can be read; whatever is to shape the mesh has to be in place before that call. The
 * scene-load tests go through SceneManager instead, so that the load itself triggers the build.
 * Heights are probed through SurfaceAt, and the table-driven tests run one body over a list of
 * named cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestWorld.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Navigation/AgentLinkMover.h"
#include "Platform/Navigation/NavigationDebug.h"

namespace {

// The mesh height under (x, z), searched from just above; none when nothing walkable is there.
std::optional<float> SurfaceAt(NavigationSystem& nav, float x, float z, float above = 10) {
    // The mesh pointer is null until a build succeeds, so a probe without a mesh reads as "not
    // walkable" instead of crashing.
    if (!nav.mesh()) return std::nullopt;
    // The sideways reach is kept tiny and the vertical reach long: the probe should find what lies
    // in this column, at whatever height, and not a neighbouring surface.
    auto s = nav.mesh()->SamplePosition({x, above, z}, {0.05f, 20, 0.05f});
    if (!s) return std::nullopt;
    // A hit can still be pulled sideways to the nearest mesh edge. Anything more than 0.01 off in
    // x or z counts as a miss, so a point just outside the mesh is not reported as walkable.
    if (std::fabs(s->point.x - x) > 0.01f || std::fabs(s->point.z - z) > 0.01f) return std::nullopt;
    return s->point.y;
}

// Sums triangle areas from a flat list in which three consecutive points form one triangle. The
// length of the cross product of two edges is the parallelogram's area, hence the half. The i + 2
// bound makes an empty list give 0 and skips an incomplete last triangle.
float TriangleArea(const std::vector<Vector3>& tris) {
    float area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        area += Vector3::Cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]).magnitude() * 0.5f;
    return area;
}

// ---- what goes into the mesh ----

struct MarkCase {
    const char* name;
    // A plain function pointer, so the case lambdas cannot capture anything. It runs once the
    // world and the ground exist but before FinishLoad, and the objects it creates are therefore
    // part of the build.
    void (*build)();
    Vector2 probe;                 // a point on the block's top, x z
    std::optional<float> surface;  // the mesh height found there, none when it is not walkable
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class NavMeshMarks : public testing::TestWithParam<MarkCase> {};

// A 6x6 block two high at x = 6 on 30x30 ground, marked in different ways.
TEST_P(NavMeshMarks, DecideWhatIsWalkable) {
    NavTestWorld world;
    NavGround(30, 30);
    GetParam().build();
    world.FinishLoad();
    ASSERT_NE(world.nav().mesh(), nullptr);
    auto found = SurfaceAt(world.nav(), GetParam().probe.x, GetParam().probe.y);
    // Compares presence before height. The ASSERT ends the test on a mismatch, so the dereference
    // of the expected surface below cannot hit an empty optional. In the message, -1 stands for
    // "nothing found".
    ASSERT_EQ(found.has_value(), GetParam().surface.has_value()) << (found ? *found : -1.0f);
    if (found) {
        EXPECT_NEAR(*found, *GetParam().surface, 0.07f);
    }
    // Guards the cases that expect no surface: they must not pass merely because the whole ground
    // went missing. The probe at (-8, -8) is well clear of the block, which covers x 3 to 9 and z
    // -3 to 3.
    EXPECT_NEAR(SurfaceAt(world.nav(), -8, -8).value_or(-1), 0, 0.07f) << "the ground around stays walkable";
}

// The cases mostly share one block centred at height 1 and 2 high, so it fills y 0 to 2. A probe
// result of 2 means its roof is walkable, 0 means the block was ignored and the ground below was
// found, and none means it blocks. The last argument turns case names into test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Navigation, NavMeshMarks,
    testing::Values(MarkCase{"WalkableRoofIsAnIsland",
                             [] {
                                 NavBox("Block", {6, 1, 0}, {6, 2, 6});
                             },
                             {6, 0},
                             2.0f},
                    MarkCase{"ObstacleHasNoTopAndNoFloorUnderIt",
                             [] {
                                 NavBox("Block", {6, 1, 0}, {6, 2, 6}, NavMeshArea::NotWalkable);
                             },
                             {6, 0},
                             std::nullopt},
                    MarkCase{"UnmarkedBlockIsNotThere",
                             [] {
                                 StaticBox("Block", {6, 1, 0}, {6, 2, 6});
                             },
                             {6, 0},
                             0.0f},
                    MarkCase{"TriggerIsNotThere",
                             [] {
                                 GameObject& g = StaticBox("Block", {6, 1, 0}, {6, 2, 6}, true);
                                 // The NotWalkable mark is what gives this case its force: if the
                                 // trigger counted, the ground under it would be cut out and the
                                 // probe would find nothing instead of height 0.
                                 g.AddComponent<NavMeshStatic>().area = NavMeshArea::NotWalkable;
                             },
                             {6, 0},
                             0.0f},
                    MarkCase{"ChildColliderCountsForItsParent",
                             [] {
                                 GameObject& parent = At("Houses", {6, 0, 0});
                                 parent.AddComponent<NavMeshStatic>().area = NavMeshArea::NotWalkable;
                                 GameObject& child = GameObject::Create("House", &parent.transform());
                                 // The parent stands at height 0, so the local offset of 1 puts
                                 // the child's box in the same place as the block of the other
                                 // cases, filling y 0 to 2.
                                 child.transform().SetLocalPosition({0, 1, 0});
                                 AddBox(child, {6, 2, 6});
                             },
                             {6, 0},
                             std::nullopt},
                    MarkCase{"ChildLeftOutWhenChildrenDoNotCount",
                             [] {
                                 GameObject& parent = At("Houses", {6, 0, 0});
                                 auto& s = parent.AddComponent<NavMeshStatic>();
                                 s.area = NavMeshArea::NotWalkable;
                                 // The parent has no collider of its own. With children excluded
                                 // the mark has no effect on the box, which then behaves like an
                                 // unmarked block.
                                 s.includeChildren = false;
                                 GameObject& child = GameObject::Create("House", &parent.transform());
                                 child.transform().SetLocalPosition({0, 1, 0});
                                 AddBox(child, {6, 2, 6});
                             },
                             {6, 0},
                             0.0f},
                    MarkCase{"ChildWithItsOwnMarkOverridesTheParent",
                             [] {
                                 GameObject& parent = At("Houses", {6, 0, 0});
                                 parent.AddComponent<NavMeshStatic>().area = NavMeshArea::NotWalkable;
                                 GameObject& child = GameObject::Create("House", &parent.transform());
                                 child.transform().SetLocalPosition({0, 1, 0});
                                 AddBox(child, {6, 2, 6});
                                 // The nearest mark wins: the child's own default mark replaces
                                 // the parent's NotWalkable, and the roof at height 2 becomes
                                 // walkable again.
                                 child.AddComponent<NavMeshStatic>();  // walkable roof
                             },
                             {6, 0},
                             2.0f},
                    MarkCase{"RotatedRampIsWalkedUp",
                             [] {
                                 // A plank tilted 20 degrees about z, rising towards +x, from the ground at x
                                 // = 3.
                                 GameObject& g = NavBox("Ramp", {0, 0, 0}, {8, 0.2f, 4});
                                 float a = 20 * Mathf::Deg2Rad;
                                 // Places the centre so that the low end meets the ground at x =
                                 // 3. Half the length is 4, so the centre lies cos 20° * 4 = 3.76
                                 // further along and sin 20° * 4 = 1.37 up, less 0.1 for half the
                                 // thickness. The probe at x = 6.76 therefore expects the top at
                                 // about 1.37.
                                 g.transform().SetPosition({3 + std::cos(a) * 4, std::sin(a) * 4 - 0.1f, 0});
                                 g.transform().SetRotation(Quaternion::Euler(0, 0, 20));
                             },
                             {3 + std::cos(20 * Mathf::Deg2Rad) * 4, 0},
                             std::sin(20 * Mathf::Deg2Rad) * 4},
                    MarkCase{"TooSteepRampIsNot",
                             [] {
                                 GameObject& g = NavBox("Ramp", {0, 0, 0}, {8, 0.2f, 4});
                                 float a = 60 * Mathf::Deg2Rad;
                                 // At 60 degrees half the length covers cos 60° * 4 = 2 in x, so
                                 // the plank spans about x 4 to 8 with its middle over the probe.
                                 // The height again brings the low end down to the ground.
                                 g.transform().SetPosition({6, std::sin(a) * 4 - 0.1f, 0});
                                 g.transform().SetRotation(Quaternion::Euler(0, 0, 60));
                             },
                             {6, 0},
                             std::nullopt}),
    [](const testing::TestParamInfo<MarkCase>& i) { return std::string(i.param.name); });

// The hall fills y 0 to 6, so treating it as a hollow shell would leave six units of headroom and
// a walkable floor inside. Creating it before and after the ground shows that the result does not
// hang on creation order.
TEST(NavMeshBuild, ObstaclesAreSolidWhateverTheOrderAndHowEverTallTheRoomInside) {
    for (bool obstacleFirst : {true, false}) {
        NavTestWorld world;
        if (obstacleFirst) NavBox("Hall", {0, 3, 0}, {6, 6, 6}, NavMeshArea::NotWalkable);
        NavGround();
        if (!obstacleFirst) NavBox("Hall", {0, 3, 0}, {6, 6, 6}, NavMeshArea::NotWalkable);
        world.FinishLoad();
        EXPECT_FALSE(SurfaceAt(world.nav(), 0, 0).has_value()) << "obstacle first " << obstacleFirst;
        // Outside the hall, which ends at 3 in x and z, the ground must survive; otherwise an
        // empty mesh would satisfy the check above.
        EXPECT_TRUE(SurfaceAt(world.nav(), 6, 6).has_value());
    }
}

TEST(NavMeshBuild, ReportsPolygonsAndBoundsAndHandsOutItsTriangles) {
    NavTestWorld world;
    NavGround(20, 10);
    world.FinishLoad();
    ASSERT_NE(world.nav().mesh(), nullptr);
    const NavMesh& mesh = *world.nav().mesh();
    EXPECT_GT(mesh.polygonCount(), 0);
    // Eroded by the agent's radius and the ground's edge cell.
    EXPECT_NEAR(mesh.bounds().size().x, 20 - 2 * 0.5f, 0.5f);
    // Same erosion in the short direction: 10 less a radius of 0.5 on both sides leaves about 9.
    EXPECT_NEAR(mesh.bounds().size().z, 10 - 2 * 0.5f, 0.5f);
    EXPECT_NEAR(mesh.bounds().center.y, 0, 0.07f);

    std::vector<Vector3> tris = world.nav().DebugTriangles();
    ASSERT_EQ(tris.size() % 3, 0u);
    // The bounds can stand in for the true area because this ground is a plain rectangle, about 19
    // * 9 = 171. Overlapping triangles would push the sum above that and holes would pull it
    // below.
    EXPECT_NEAR(TriangleArea(tris), mesh.bounds().size().x * mesh.bounds().size().z, 1.0f);
    for (Vector3 p : tris) EXPECT_NEAR(p.y, 0, 0.07f);

    // All three fragments have to appear in the same Info line, so a polygon count from one line
    // and bounds from another do not add up to a match.
    bool logged = false;
    for (const Log::Line& l : Log::Captured())
        if (l.level == Log::Level::Info && l.text.find("Navigation mesh of scene") != std::string::npos &&
            l.text.find(std::to_string(mesh.polygonCount()) + " polygons") != std::string::npos &&
            l.text.find("bounds (") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged) << "a headless run shows the mesh in its log";
}

TEST(NavMeshBuild, DebugLinesOutlineTheSurfaceAndTheLinks) {
    NavTestWorld world;
    EXPECT_TRUE(NavigationDebug::NavMeshLines(world).empty()) << "no mesh yet";
    NavGround();
    // The link starts at its object at the origin and ends 3 along x, both on the ground, so it
    // survives the build and gives a known length to check.
    At("Hop", {0, 0, 0}).AddComponent<OffMeshLink>().endPoint = {3, 0, 0};
    world.FinishLoad();
    std::vector<DebugLine> lines = NavigationDebug::NavMeshLines(world);
    size_t triangles = world.nav().DebugTriangles().size() / 3;
    // Three edges per triangle, with edges shared by two triangles drawn twice, plus one line for
    // the single link. The link's line comes last, which the use of back() below relies on.
    ASSERT_EQ(lines.size(), triangles * 3 + 1);
    const DebugLine& link = lines.back();
    EXPECT_NEAR(Vector3::Distance(link.from, link.to), 3, 0.05f);
    EXPECT_NE(link.color, lines.front().color);
    for (const DebugLine& l : lines) EXPECT_GT(l.from.y, 0.0f) << "drawn above the surface";
}

// Runs the same unmarked floor with and without a settings object. The mesh is null both times;
// the presence of NavMeshSettings is what turns a silent skip into an error.
TEST(NavMeshBuild, NothingMarkedMeansNoMeshAndAnErrorLineOnlyWhenTheSceneAsksForOne) {
    for (bool asks : {false, true}) {
        SCOPED_TRACE(asks ? "scene with navigation settings" : "scene without navigation (a menu)");
        // Drops lines captured earlier, so an error from another pass cannot be mistaken for one
        // of this pass.
        Log::ClearCapture();
        NavTestWorld world;
        StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
        if (asks) At("Navigation", {}).AddComponent<NavMeshSettings>();
        world.FinishLoad();
        EXPECT_EQ(world.nav().mesh(), nullptr);
        EXPECT_EQ(LoggedErrorContaining("nothing is marked navigation-static"), asks);
        EXPECT_TRUE(world.nav().DebugTriangles().empty());
    }
}

TEST(NavMeshBuild, AMarkWithoutCollidersIsAnErrorLineNamingIt) {
    NavTestWorld world;
    NavGround();
    At("Decor", {3, 0, 3}).AddComponent<NavMeshStatic>();
    world.FinishLoad();
    EXPECT_TRUE(LoggedErrorContaining("NavMeshStatic on /Decor has no colliders to build from"));
    EXPECT_NE(world.nav().mesh(), nullptr) << "the rest is built";
}

TEST(NavMeshBuild, DegenerateColliderIsLeftOutByNameAndTheRestIsBuilt) {
    NavTestWorld world;
    NavGround();
    // The box has no width in x, so it encloses no volume. It must cost only itself, not the
    // build.
    NavBox("Flat", {5, 1, 5}, {0, 2, 3}, NavMeshArea::NotWalkable);
    world.FinishLoad();
    EXPECT_TRUE(LoggedErrorContaining("BoxCollider on /Flat is left out"));
    ASSERT_NE(world.nav().mesh(), nullptr);
    EXPECT_NEAR(SurfaceAt(world.nav(), 0, 0).value_or(-1), 0, 0.07f);
}

// Both links start at the same spot on the ground and differ only in their ends: one lands on the
// ground at x = 3, the other hangs 40 above it. The count of one link and the name in the error
// together show which was dropped.
TEST(NavMeshBuild, LinkWithNoSurfaceNearAnEndIsLeftOutByName) {
    NavTestWorld world;
    NavGround();
    GameObject& good = At("Ladder", {0, 0, 0});
    auto& ok = good.AddComponent<OffMeshLink>();
    ok.endPoint = {3, 0, 0};
    GameObject& bad = At("Rope", {0, 0, 0});
    auto& broken = bad.AddComponent<OffMeshLink>();
    broken.endPoint = {0, 40, 0};
    world.FinishLoad();
    ASSERT_NE(world.nav().mesh(), nullptr);
    EXPECT_EQ(world.nav().mesh()->links().size(), 1u);
    EXPECT_TRUE(LoggedErrorContaining("the off-mesh link on /Rope has no walkable surface near its end"));
}

// ---- settings ----

struct SettingsCase {
    const char* name;
    void (*set)(NavMeshSettings&);
    // Null is a check too: no line mentioning NavMeshSettings may then be logged as an error.
    const char* error;        // expected error line part, or null
    // Half the ground's width less the agent radius: 10 - 0.5 = 9.5 with defaults, 10 - 1.5 = 8.5
    // for wide agents.
    float expectedHalfWidth;  // of the mesh on 20-wide ground
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class NavMeshSettingsCases : public testing::TestWithParam<SettingsCase> {};

TEST_P(NavMeshSettingsCases, ShapeTheMeshOrFallBackToDefaults) {
    NavTestWorld world;
    NavGround();
    GameObject& g = At("Navigation", {});
    // The component is changed in place before FinishLoad, since the build reads the settings at
    // that point.
    GetParam().set(g.AddComponent<NavMeshSettings>());
    world.FinishLoad();
    ASSERT_NE(world.nav().mesh(), nullptr);
    // The tolerance leaves room for rounding to cells but is far smaller than the gap of 1 between
    // the default and the wide-agent result.
    EXPECT_NEAR(world.nav().mesh()->bounds().max().x, GetParam().expectedHalfWidth, 0.25f);
    if (GetParam().error)
        EXPECT_TRUE(LoggedErrorContaining(GetParam().error));
    else
        EXPECT_FALSE(LoggedErrorContaining("NavMeshSettings"));
}

// Out-of-range values must still yield a mesh of the default width, along with an error naming the
// object and field. NaN gets its own case because it compares false with any bound, so a check of
// the form "below the minimum" would let it through.
INSTANTIATE_TEST_SUITE_P(
    Navigation, NavMeshSettingsCases,
    testing::Values(
        SettingsCase{"Defaults", [](NavMeshSettings&) {}, nullptr, 9.5f},
        SettingsCase{"WideAgents", [](NavMeshSettings& s) { s.agentRadius = 1.5f; }, nullptr, 8.5f},
        SettingsCase{"CoarseCells", [](NavMeshSettings& s) { s.cellSize = 0.5f; }, nullptr, 9.5f},
        SettingsCase{"NegativeRadius", [](NavMeshSettings& s) { s.agentRadius = -1; },
                     "NavMeshSettings on /Navigation: agentRadius -1 is out of range; using 0.5", 9.5f},
        SettingsCase{"NaNCellSize", [](NavMeshSettings& s) { s.cellSize = std::nanf(""); },
                     "NavMeshSettings on /Navigation: cellSize nan is out of range", 9.5f},
        SettingsCase{"SlopeOverNinety", [](NavMeshSettings& s) { s.maxSlope = 120; },
                     "NavMeshSettings on /Navigation: maxSlope 120 is out of range", 9.5f}),
    [](const testing::TestParamInfo<SettingsCase>& i) { return std::string(i.param.name); });

TEST(NavMeshSettingsHeight, LowCeilingsKeepTallAgentsOut) {
    // A slab 1.5 above the ground: room under it for short agents only.
    for (float height : {1.0f, 2.0f}) {
        NavTestWorld world;
        NavGround();
        // Centred at 1.75 and 0.5 thick, the slab spans y 1.5 to 2. Marked NotWalkable, it offers
        // no surface on top that the probe could confuse with the floor below.
        NavBox("Slab", {0, 1.75f, 0}, {6, 0.5f, 6}, NavMeshArea::NotWalkable);
        At("Navigation", {}).AddComponent<NavMeshSettings>().agentHeight = height;
        world.FinishLoad();
        // The probe starts at height 1, beneath the slab. An agent 1.0 high fits under 1.5 and
        // keeps the floor; one 2.0 high does not.
        EXPECT_EQ(SurfaceAt(world.nav(), 0, 0, 1).has_value(), height < 1.5f) << "agent height " << height;
    }
}

// ---- scene data and the scene-load hook ----

constexpr const char* kYard = R"({ "objects": [
  { "name": "Navigation", "components": [
      { "type": "NavMeshSettings", "agentRadius": 0.25, "agentHeight": 1.8, "maxClimb": 0.3, "maxSlope": 40,
        "cellSize": 0.1 } ] },
  { "name": "Ground", "position": [0, -0.5, 0],
    "components": [ { "type": "BoxCollider", "size": [20, 1, 20] }, { "type": "NavMeshStatic" } ] },
  { "name": "Shed", "position": [4, 1, 0],
    "components": [ { "type": "BoxCollider", "size": [2, 2, 2] },
                    { "type": "NavMeshStatic", "area": "NotWalkable", "includeChildren": false } ] },
  { "name": "West", "position": [-4, 0, 0] },
  { "name": "Gate", "components": [
      { "type": "OffMeshLink", "startTransform": "/West", "endPoint": [-4, 0, 4], "bidirectional": false } ] },
  { "name": "Dog", "position": [-2, 3, -2], "components": [
      { "type": "NavMeshAgent", "speed": 5, "acceleration": 20, "angularSpeed": 360, "stoppingDistance": 0.25,
        "radius": 0.3, "height": 0.8, "baseOffset": 0.4, "autoTraverseOffMeshLink": false,
        "updatePosition": true, "updateRotation": false },
      { "type": "AgentLinkMover", "hopDuration": 0.3, "hopHeight": 0.5 } ] }
] })";

class NavSceneLoad : public testing::Test {
protected:
    // Scene registrations are static and outlive a test. Removing this one matters because a
    // builder registered below refers to a local variable of its test; TearDown also runs after a
    // failed ASSERT.
    void TearDown() override { SceneManager::Unregister("nav-yard"); }
};

TEST_F(NavSceneLoad, FieldsComeFromDataAndTheMeshIsBuiltWhenTheSceneHasLoaded) {
    NavTestWorld world;
    std::vector<std::string> errors;
    // Registering only stores the builder. It runs inside LoadNow, which is why errors is checked
    // after the load.
    SceneManager::Register("nav-yard", [&] { SceneFiles::LoadText(kYard, "nav-yard.json", errors); });
    ASSERT_TRUE(SceneManager::LoadNow(world, "nav-yard"));
    ASSERT_TRUE(errors.empty()) << testing::PrintToString(errors);

    ASSERT_NE(world.nav().mesh(), nullptr) << "built by the scene load";
    const NavBuildSettings& s = world.nav().mesh()->settings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.25f);
    EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(s.maxClimb, 0.3f);
    EXPECT_FLOAT_EQ(s.maxSlope, 40);
    EXPECT_FLOAT_EQ(s.cellSize, 0.1f);
    // The expected edge is 9.75, and the tolerance of 0.2 just excludes 9.5, the result of the
    // default radius. The check thus shows that the radius from the data was used in the build,
    // not merely stored.
    EXPECT_NEAR(world.nav().mesh()->bounds().max().x, 10 - 0.25f, 0.2f);
    // The shed covers x 3 to 5 and z -1 to 1, so the probe falls on its centre.
    EXPECT_FALSE(SurfaceAt(world.nav(), 4, 0).has_value())
        << "the shed is an obstacle " << SurfaceAt(world.nav(), 4, 0).value_or(-9);

    ASSERT_EQ(world.nav().mesh()->links().size(), 1u);
    const NavLink& link = world.nav().mesh()->links()[0];
    // The start comes from the object named by startTransform, West at x = -4, while Gate itself
    // has no position in the data.
    EXPECT_NEAR(link.start.x, -4, 0.05f);
    EXPECT_NEAR(link.end.z, 4, 0.05f);
    EXPECT_FALSE(link.bidirectional);

    GameObject* dog = GameObject::Find("/Dog");
    ASSERT_NE(dog, nullptr);
    auto* agent = dog->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 5);
    EXPECT_FLOAT_EQ(agent->acceleration, 20);
    EXPECT_FLOAT_EQ(agent->angularSpeed, 360);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.25f);
    EXPECT_FLOAT_EQ(agent->radius, 0.3f);
    EXPECT_FLOAT_EQ(agent->height, 0.8f);
    EXPECT_FLOAT_EQ(agent->baseOffset, 0.4f);
    EXPECT_FALSE(agent->autoTraverseOffMeshLink);
    EXPECT_TRUE(agent->updatePosition);
    EXPECT_FALSE(agent->updateRotation);
    auto* mover = dog->GetComponent<AgentLinkMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->hopDuration, 0.3f);
    EXPECT_FLOAT_EQ(mover->hopHeight, 0.5f);

    // Enabled during the load, before the mesh existed: placed as soon as it was built.
    EXPECT_TRUE(agent->isOnNavMesh());
    // The dog is placed at height 3 in the data, so ending near 0.4 proves that it was moved down
    // to the mesh.
    EXPECT_NEAR(dog->transform().position().y, 0.4f, 0.07f) << "on the ground, base offset above it";
    // An agent that is enabled while its scene is still loading has to wait quietly for the mesh,
    // not report that it is missing.
    EXPECT_FALSE(LoggedErrorContaining("NavMeshAgent"));
}

TEST_F(NavSceneLoad, AnAgentKeptAcrossLoadsJoinsTheNextScenesMesh) {
    NavTestWorld world;
    SceneManager::Register("nav-yard", [] {
        NavGround(10, 10);
        // The stage is centred at 0.5 and 1 high, so its top is at height 1, apart from the ground
        // around the origin. The agent created at height 3 is expected to settle there.
        NavBox("Stage", {20, 0.5f, 0}, {6, 1, 6});
    });
    ASSERT_TRUE(SceneManager::LoadNow(world, "nav-yard"));
    NavMeshAgent& keeper = Agent({20, 3, 0}, "Keeper");
    // Must come before the second load, which would otherwise destroy the agent and leave the
    // keeper reference dangling.
    DontDestroyOnLoad(keeper.gameObject());
    EXPECT_NEAR(keeper.transform().position().y, 1, 0.07f);

    // Reuses the name with a new builder. The ground now lies at height 4 around x = 20, so the
    // agent left at height 1 has to be lifted by 3 to join it.
    SceneManager::Register("nav-yard", [] { NavGround(10, 10, {20, 4, 0}); });
    ASSERT_TRUE(SceneManager::LoadNow(world, "nav-yard"));
    EXPECT_TRUE(keeper.isOnNavMesh());
    EXPECT_NEAR(keeper.transform().position().y, 4, 0.07f) << "on the new scene's ground";
    // The kept agent must be counted once: neither lost with the old scene nor registered a second
    // time by the new one.
    EXPECT_EQ(world.nav().agentCount(), 1u);
}

}  // namespace
