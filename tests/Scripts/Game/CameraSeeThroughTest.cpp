// The camera's helpers beside the follow step: scenery that hides the target turns see-through and
// comes back, and the camera's ground position stays inside its box while the follow step runs as before.
#include <gtest/gtest.h>

#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/Primitive.h"
#include "Scripts/Game/Common/CameraBounds.h"
#include "Scripts/Game/Common/CameraSeeThrough.h"
#include "Scripts/Game/Common/GameCamera.h"

namespace {

struct Segment {
    // Also becomes the name of the gtest case, so it has to be unique and free of spaces.
    const char* name;
    Vector3 a, b;
    // Thickness of the line: a box closer to it than this counts as hit.
    float radius;
    bool hits;
};

void PrintTo(const Segment& s, std::ostream* os) { *os << s.name; }

class SightLine : public testing::TestWithParam<Segment> {};

TEST_P(SightLine, AgainstAUnitBoxAtTheOrigin) {
    // Centre and full size, so the box reaches from -1 to 1 on each axis.
    const Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_EQ(CameraSeeThrough::SegmentHitsBox(GetParam().a, GetParam().b, box, GetParam().radius),
              GetParam().hits);
}

// A line at height 1.3 misses the box, but with radius 0.5 the limit moves out to 1.5 and it hits,
// while z 3 stays outside. The lines along x do not change in y and z, and the last case has no
// length at all, so a test that divides by the direction has to handle zero there.
INSTANTIATE_TEST_SUITE_P(Cases, SightLine,
                         testing::Values(Segment{"through", {-5, 0, 0}, {5, 0, 0}, 0, true},
                                         Segment{"ends_before", {-5, 0, 0}, {-1.5f, 0, 0}, 0, false},
                                         Segment{"ends_inside", {-5, 0, 0}, {0, 0, 0}, 0, true},
                                         Segment{"passes_above", {-5, 1.3f, 0}, {5, 1.3f, 0}, 0, false},
                                         Segment{
                                             "thick_line_grazes", {-5, 1.3f, 0}, {5, 1.3f, 0}, 0.5f, true},
                                         Segment{"parallel_outside", {-5, 0, 3}, {5, 0, 3}, 0.5f, false},
                                         Segment{"diagonal_down", {-4, 6, -4}, {0.5f, 0.5f, 0.5f}, 0, true},
                                         Segment{"a_point_outside", {3, 3, 3}, {3, 3, 3}, 0, false}),
                         [](const testing::TestParamInfo<Segment>& i) { return std::string(i.param.name); });

class CameraHelpers : public testing::Test {
protected:
    // The time scale is global, so it is set before and after each test to keep one from slowing
    // or stopping another.
    void SetUp() override { Time::SetTimeScale(1); }
    void TearDown() override { Time::SetTimeScale(1); }

    // A camera 10 up and 8 behind a target at the origin, following it without delay.
    GameObject& Camera(bool seeThrough, bool bounds) {
        target = &GameObject::Create("Player");
        GameObject& cam = GameObject::Create("Camera");
        // Kept inactive until the components have their target, box and occluders, so that they
        // start with everything set. The offset to keep comes from this position and the target at
        // the origin.
        cam.SetActive(false);
        cam.transform().SetPosition({0, 10, -8});
        auto& follow = cam.AddComponent<GameCamera>();
        follow.Target = target->transform();
        follow.SmoothTime = 0;
        if (bounds) {
            auto& b = cam.AddComponent<CameraBounds>();
            // The pairs are x and z. Height is not limited.
            b.Min = {-5, -20};
            b.Max = {5, 2};
        }
        // The level is the parent of the buildings; each of its children is one group that fades
        // as a whole.
        if (seeThrough) cam.AddComponent<CameraSeeThrough>().Occluders = level->transform();
        cam.SetActive(true);
        return cam;
    }
    // A building of two boxes (walls and a roof) on the ground at z, and a low kerb beside it.
    GameObject& Building(float z, float height = 4) {
        GameObject& b = GameObject::Create("Building", &level->transform());
        b.transform().SetPosition({0, 0, z});
        GameObject& walls = CreatePrimitive(PrimitiveType::Box, &b.transform());
        // Boxes are placed by their centre, so half the height puts the base on the ground. With
        // height 4 the walls end at 4 and the roof, 0.2 thick with its centre at 4.1, lies right
        // on them.
        walls.transform().SetLocalPosition({0, height / 2, 0});
        walls.transform().SetLocalScale({4, height, 2});
        GameObject& roof = CreatePrimitive(PrimitiveType::Box, &b.transform());
        roof.transform().SetLocalPosition({0, height + 0.1f, 0});
        roof.transform().SetLocalScale({4.4f, 0.2f, 2.4f});
        return b;
    }
    // True only if every child is drawn transparent with an alpha of at most 0.5, so a half-faded
    // group does not pass. Each child needs a MeshRenderer, as the pointer is used unchecked.
    static bool SeeThrough(GameObject& group) {
        for (int i = 0; i < group.transform().childCount(); ++i) {
            auto* r = group.transform().GetChild(i)->gameObject().GetComponent<MeshRenderer>();
            if (!r->drawMaterial().transparent || r->drawMaterial().color.a > 0.5f) return false;
        }
        return true;
    }

    // Declared before level, because members are built in this order and the level object is
    // created in this world.
    TestWorld world;
    GameObject* level = &GameObject::Create("Level");
    GameObject* target = nullptr;
};

TEST_F(CameraHelpers, ABuildingBetweenTheCameraAndTheTargetTurnsSeeThroughWhileItHidesIt) {
    // The straight line from the camera to the target's position falls to 3.75 at z -3, the rear
    // face of the walls, so it cuts through a building 4 high.
    GameObject& between = Building(-4);
    GameObject& beyond = Building(6);
    GameObject& kerb = GameObject::Create("Kerb", &level->transform());
    CreatePrimitive(PrimitiveType::Box, &kerb.transform()).transform().SetLocalScale({6, 0.3f, 1});
    kerb.transform().SetPosition({0, 0, -2});
    Camera(true, false);
    // Read before the first step, while the material is still unfaded, to compare with after the
    // building comes back.
    const Color authored =
        between.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->drawMaterial().color;
    world.Step();
    auto& see = *GameObject::Find("Camera")->GetComponent<CameraSeeThrough>();
    EXPECT_TRUE(SeeThrough(between));
    EXPECT_FALSE(SeeThrough(beyond)) << "what stands behind the target hides nothing";
    EXPECT_FALSE(SeeThrough(kerb)) << "low things never hide a character";
    // Counts groups, not renderers: the walls and the roof together make one.
    EXPECT_EQ(see.fadedCount(), 1);

    // The target walks out to the side: the building comes back as it was.
    target->transform().SetPosition({12, 0, 0});
    // At x 12 the line of sight is far from the roof, which ends at 2.2. One step is enough to
    // restore the material, with no slow fade to wait for.
    world.Step();
    EXPECT_EQ(see.fadedCount(), 0);
    EXPECT_FALSE(SeeThrough(between));
    auto* walls = between.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>();
    EXPECT_FALSE(walls->drawMaterial().transparent);
    EXPECT_EQ(walls->drawMaterial().color, authored);

    // Back behind it, then the helper is switched off: nothing stays faded.
    target->transform().SetPosition({0, 0, 0});
    world.Step();
    EXPECT_EQ(see.fadedCount(), 1);
    // Switching off restores the materials at once, since no step runs before the check.
    see.SetEnabled(false);
    EXPECT_FALSE(SeeThrough(between));
}

TEST_F(CameraHelpers, ATargetStandingInsideAGroupsBoxIsNotHiddenByIt) {
    // The line from the camera does meet the wall at z -1, about 1.25 above the ground, so a hit
    // alone would fade this group. What spares it is that the target is inside the group's box.
    GameObject& arch = Building(0, 5);  // the target stands under the roof of an arcade
    Camera(true, false);
    world.Step();
    EXPECT_FALSE(SeeThrough(arch));
}

TEST_F(CameraHelpers, BoundsHoldTheCameraInsideItsBoxAndLetTheFollowStepRunFromThere) {
    GameObject& cam = Camera(false, true);
    world.Step();
    EXPECT_EQ(cam.transform().position(), Vector3(0, 10, -8))
        << "inside the box the follow step alone decides";
    // The follow step alone would go to (30, 10, 22); the box holds x at 5 and z at 2.
    target->transform().SetPosition({30, 0, 30});
    world.Step();
    EXPECT_EQ(cam.transform().position(), Vector3(5, 10, 2));
    target->transform().SetPosition({-1, 0, -3});
    world.Step();
    EXPECT_EQ(cam.transform().position(), Vector3(-1, 10, -11)) << "the offset from the target is kept";
    // Holding the camera back must not change the stored offset. Otherwise the step after it would
    // have kept the shortened distance.
    EXPECT_EQ(GameCamera::Inst->offset(), Vector3(0, 10, -8));
}

}  // namespace
