/*
 * Checks the health bar's strip, its hiding and its rotation. Bar builds an owner, a bar and a
 * strip named Bar, and steps once so that the component is set up before SetValue is called. A
 * write shows the bar, clamps the value and restarts the time until it hides; the tests read the
 * result from the strip's local scale and position.
 */
#include "BattleWorld.h"

namespace {

class HealthBar : public BattleTest {
protected:
    // A bar hanging under a zombie-like parent, its strip 2 wide (so its offset is 1).
    HpBarUI& Bar(bool withSprite = true) {
        GameObject& owner = GameObject::Create("zombie");
        GameObject& bar = GameObject::Create("HpBar", &owner.transform());
        GameObject& strip = GameObject::Create("Bar", &bar.transform());
        if (withSprite) AddBarSprite(strip, 2);
        auto& hp = bar.AddComponent<HpBarUI>();
        world.Step();
        return hp;
    }
    static Transform& Strip(HpBarUI& bar) { return *bar.transform().Find("Bar"); }
};

struct BarCase {
    const char* label;
    float written;
    float shown;
    // With an offset of 1 it is the shown value minus 1: a quarter gives 0.25 - 1 = -0.75, and an
    // empty bar gives -1.
    float x;  // the strip's local x: it shrinks towards its left end
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.label; }

class HealthBarValues : public HealthBar, public testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarValues, AreClampedAndShrinkTheStripTowardsItsLeftEnd) {
    HpBarUI& bar = Bar();
    bar.SetValue(GetParam().written);
    EXPECT_TRUE(bar.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(bar.Value(), GetParam().shown);
    EXPECT_EQ(Strip(bar).localScale(), Vector3(GetParam().shown, 1, 0));
    EXPECT_NEAR(Strip(bar).localPosition().x, GetParam().x, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Writes, HealthBarValues,
                         testing::Values(BarCase{"above full", 1.5f, 1, 0},
                                         BarCase{"below empty", -0.2f, 0, -1},
                                         BarCase{"a quarter", 0.25f, 0.25f, -0.75f}),
                         CaseLabel());

TEST_F(HealthBar, HidesOnTheFirstStepAndOneSecondAfterTheLastWrite) {
    HpBarUI& bar = Bar();
    world.Step();
    EXPECT_FALSE(bar.gameObject().activeSelf());
    bar.SetValue(0.5f);
    Run(0.5f);
    // Written halfway through the first second. If the time still ran from the earlier write, the
    // bar would go after 0.5 s instead of 1.
    bar.SetValue(0.4f);
    const float written = Time::time();
    const float hidden = RunUntil([&] { return !bar.gameObject().activeSelf(); }, 2);
    EXPECT_NEAR(hidden - written, 1, 0.021f);
}

TEST_F(HealthBar, StaysUnrotatedWhileShownWhateverItsOwnersHeading) {
    HpBarUI& bar = Bar();
    bar.SetValue(0.5f);
    // The owner's turn carries the child bar with it, so the step is needed for the bar to set its
    // world rotation back.
    bar.transform().parent()->SetRotation(Quaternion::Euler(0, 70, 0));
    world.Step();
    EXPECT_LT(Quaternion::Angle(bar.transform().rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(HealthBar, AStripWithoutSpriteLogsAnEmptyLineAndScalesAboutItsCentre) {
    HpBarUI& bar = Bar(false);
    EXPECT_TRUE(Logged(Log::Level::Error, ""));
    bar.SetValue(0.5f);
    EXPECT_EQ(Strip(bar).localScale(), Vector3(0.5f, 1, 0));
    // With the sprite, half health would move the strip to x -0.5; without a width there is no
    // offset and it stays at 0.
    EXPECT_EQ(Strip(bar).localPosition().x, 0);
}

TEST_F(HealthBar, AZombieHitShowsItsShareOfHealthLeft) {
    Prefabs();
    Spawner();
    ZombieAI& z = ZombieAt({30, 0, 0});
    // The steps let the bar hide first, so its being active later is due to the hit.
    world.Step(2);
    HpBarUI* bar = z.transform().Find("HpBar")->gameObject().GetComponent<HpBarUI>();
    EXPECT_FALSE(bar->gameObject().activeSelf());
    z.Hit(2.25f);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    // A hit of 2.25 leaving 0.8 corresponds to full health of 11.25: 9 / 11.25 = 0.8.
    EXPECT_FLOAT_EQ(bar->Value(), 0.8f);
}

}  // namespace
