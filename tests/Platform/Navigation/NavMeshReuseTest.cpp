/*
 * Checks that a navigation mesh is built again only when the loaded scene differs from the last
 * one that had a mesh. Reload replays one scene change, and the tests compare the mesh's address,
 * the build count and a log line over several reloads in one world, so each step rests on the ones
 * before it.
 */
#include <gtest/gtest.h>

#include "NavTestWorld.h"

namespace {

// What a scene load does around the navigation: the old objects go, the new ones come, the mesh is made.
void Reload(NavTestWorld& world, float groundWidth, bool withObstacle) {
    world.StartUnload();
    world.DestroyAll(false);
    NavGround(groundWidth, 10);
    if (withObstacle) NavBox("Crate", {3, 0.5f, 0}, {2, 1, 2}, NavMeshArea::NotWalkable);
    world.FinishLoad();
}

// Searches the whole capture, so it stays true while an earlier line is still there; the check for
// false has to come before the second load.
bool LoggedKept() {
    for (const Log::Line& l : Log::Captured())
        if (l.level == Log::Level::Info && l.text.find("kept from the last load") != std::string::npos)
            return true;
    return false;
}

TEST(NavMeshReuse, AnUnchangedSceneLoadedAgainKeepsItsMeshAndAChangedOneGetsANewOne) {
    NavTestWorld world;
    Reload(world, 20, true);
    const NavMesh* first = world.nav().mesh();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world.nav().buildCount(), 1);
    EXPECT_FALSE(LoggedKept());

    Reload(world, 20, true);
    // A new mesh could land at a freed address, so the build count is checked along with the
    // pointer.
    EXPECT_EQ(world.nav().mesh(), first) << "the day's reload takes the mesh back";
    EXPECT_EQ(world.nav().buildCount(), 1);
    EXPECT_TRUE(LoggedKept());
    // Agents of the reloaded scene walk on it.
    NavMeshAgent& walker = Agent({-6, 0, 0});
    world.Step();
    ASSERT_TRUE(walker.SetDestination({6, 0, 0}));
    world.StepUntil([&] { return Vector3::Distance(walker.transform().position(), {6, 0, 0}) < 0.5f; }, 600);
    EXPECT_LT(Vector3::Distance(walker.transform().position(), {6, 0, 0}), 0.5f);

    Reload(world, 20, false);
    EXPECT_EQ(world.nav().buildCount(), 2) << "the obstacle went: built again";
    Reload(world, 30, false);
    EXPECT_EQ(world.nav().buildCount(), 3) << "the ground grew: built again";
    // 30 less 0.5 on both sides is 29; a mesh reaching the ground's edges at 30 fails.
    EXPECT_NEAR(world.nav().mesh()->bounds().size().x, 30 - 2 * 0.5f, 0.5f);
    Reload(world, 30, false);
    EXPECT_EQ(world.nav().buildCount(), 3);
}

TEST(NavMeshReuse, ASceneWithoutAMeshInBetweenKeepsTheLastOneForTheNextLoad) {
    NavTestWorld world;
    Reload(world, 20, false);
    const NavMesh* level = world.nav().mesh();
    world.StartUnload();
    world.DestroyAll(false);
    world.FinishLoad();  // a menu: nothing marked
    EXPECT_EQ(world.nav().mesh(), nullptr);
    Reload(world, 20, false);
    EXPECT_EQ(world.nav().mesh(), level);
    EXPECT_EQ(world.nav().buildCount(), 1);
}

}  // namespace
