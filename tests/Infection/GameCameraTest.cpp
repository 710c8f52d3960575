/*
 * Follows a moving target with GameCamera and checks the kept offset, the damped approach, the
 * pause and the loss of the target. Camera places the object and fills in its target and smooth
 * time while it is inactive, so activation already sees them and the offset is taken from that
 * moment. The tests then move the target and step the world that InfectionTest owns.
 */
#include "InfectionWorld.h"
#include "Scripts/Game/Common/GameCamera.h"

namespace {

class FollowCamera : public InfectionTest {
protected:
    GameCamera& Camera(Vector3 at, Transform* target, float smooth) {
        GameObject& g = GameObject::Create("Camera");
        g.SetActive(false);
        g.transform().SetPosition(at);
        GameCamera& c = g.AddComponent<GameCamera>();
        c.Target = target;
        c.SmoothTime = smooth;
        g.SetActive(true);
        return c;
    }
};

TEST_F(FollowCamera, KeepsTheOffsetItHadWhenFollowingBegan) {
    GameObject& target = GameObject::Create("target");
    GameCamera& cam = Camera({0, 10, -8}, &target.transform(), 0);
    EXPECT_EQ(GameCamera::Inst.get(), &cam);
    EXPECT_EQ(cam.offset(), Vector3(0, 10, -8));
    target.transform().SetPosition({3, 0, 50});
    world.Step();
    // With a smooth time of 0 one step covers the whole way: (3, 0, 50) + (0, 10, -8) = (3, 10,
    // 42).
    EXPECT_EQ(cam.transform().position(), Vector3(3, 10, 42));
}

TEST_F(FollowCamera, SmoothingClosesTheGapEverMoreSlowlyWithoutOvershoot) {
    GameObject& target = GameObject::Create("target");
    GameCamera& cam = Camera({0, 10, -8}, &target.transform(), 0.3f);
    target.transform().SetPosition({0, 0, 10});
    // The desired z is 10 - 8 = 2 and the camera starts at -8, so the gap opens at 10; the first
    // frame leaves about 9.944 of it.
    float gap = 10;
    for (int i = 0; i < 240; ++i) {
        world.Step();
        const float now = 2 - cam.transform().position().z;
        EXPECT_GT(now, 0) << "frame " << i;  // never past the desired point
        EXPECT_LT(now, gap) << "frame " << i;
        if (i == 0) {
            EXPECT_NEAR(now / gap, 0.9944f, 1e-3f);
        }
        gap = now;
    }
}

TEST_F(FollowCamera, StandsStillWhileTheGameIsPaused) {
    GameObject& target = GameObject::Create("target");
    GameCamera& cam = Camera({0, 10, -8}, &target.transform(), 0.3f);
    target.transform().SetPosition({5, 0, 0});
    Time::SetTimeScale(0);
    world.Step(30);
    EXPECT_EQ(cam.transform().position(), Vector3(0, 10, -8));
}

TEST_F(FollowCamera, NoTargetLogsAndKeepsTheOffset) {
    GameObject& target = GameObject::Create("target");
    GameCamera& cam = Camera({0, 10, -8}, &target.transform(), 0);
    cam.SetTarget(nullptr);
    EXPECT_TRUE(LoggedError("Target"));
    EXPECT_EQ(cam.offset(), Vector3(0, 10, -8));
    world.Step();
    EXPECT_EQ(cam.transform().position(), Vector3(0, 10, -8));
}

}  // namespace
