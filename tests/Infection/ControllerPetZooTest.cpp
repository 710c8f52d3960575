#include <vector>

#include "Infection/ControllerPetZoo.h"
#include "InfectionWorld.h"
#include "Platform/Physics/Physics.h"

namespace {

// A controller that shows its height and starts the jump, as a derived walker would.
class Jumper : public ControllerPetZoo {
public:
    float height() const { return base_height; }
    float cooldown() const { return jump_cooldown; }
    void Jump(float power) { StartRoutine(JumpOverFence(power)); }
};

class AgentController : public InfectionTest {
protected:
    Jumper& Walker(float baseOffset) {
        GameObject& g = GameObject::Create("walker");
        auto& agent = g.AddComponent<NavMeshAgent>();
        agent.baseOffset = baseOffset;
        Jumper& j = g.AddComponent<Jumper>();
        j.agent = agent;
        return j;
    }
};

TEST_F(AgentController, WithoutAJumpTheBaseOffsetStaysAsFound) {
    Jumper& j = Walker(0.25f);
    world.Step(120);
    EXPECT_EQ(j.agent->baseOffset, 0.25f);
    EXPECT_EQ(j.transform_cached.get(), &j.transform());
    EXPECT_EQ(j.GetCurrentState(), "");
}

TEST_F(AgentController, JumpFollowsItsBallistics) {
    const Vector3 gravity = Physics::gravity();
    Physics::SetGravity({0, -9.81f, 0});
    Jumper& j = Walker(0.25f);
    world.Step();  // first frame; the frame time is now 1/60
    j.Jump(20);    // the first step runs at once
    std::vector<float> heights{j.height()};
    for (int i = 0; i < 40 && j.height() > 0; ++i) {
        world.Step();
        heights.push_back(j.height());
    }
    const float dt = 1 / 60.0f, g = -9.81f;
    ASSERT_GE(heights.size(), 3u);
    EXPECT_NEAR(heights[0], 0.245f, 5e-4f);
    EXPECT_NEAR(heights[1], 0.368f, 5e-4f);
    // The strength left after each step, read back from the rise: p = (rise - g dt) / dt.
    EXPECT_NEAR((heights[0] - 0.1f - g * dt) / dt, 18.50f, 0.01f);
    EXPECT_NEAR((heights[1] - heights[0] - g * dt) / dt, 17.20f, 0.01f);
    float peak = 0;
    for (float h : heights) peak = std::max(peak, h);
    EXPECT_NEAR(peak, 0.81f, 0.005f);
    ASSERT_EQ(heights.size(), 28u);  // the 28th step takes the height below 0 ...
    EXPECT_LT(heights.back(), 0);
    world.Step();  // ... the body dips for a frame ...
    EXPECT_NEAR(j.agent->baseOffset, 0.25f + heights.back(), 1e-5f);
    EXPECT_EQ(j.height(), 0);  // ... and the next frame's check sets it to 0
    world.Step();
    EXPECT_EQ(j.agent->baseOffset, 0.25f);
    EXPECT_LT(j.cooldown(), 1 - 28 / 60.0f + 1e-3f);
    Physics::SetGravity(gravity);
}

TEST_F(AgentController, MissingAgentIsLoggedAndTheWalkerStands) {
    GameObject& g = GameObject::Create("walker");
    ControllerPetZoo& c = g.AddComponent<ControllerPetZoo>();
    world.Step(3);
    c.SetDestination({1, 0, 1});
    EXPECT_TRUE(LoggedError("agent"));
    EXPECT_FALSE(Log::Contains(Log::Level::Error, "Exception"));
}

}  // namespace
