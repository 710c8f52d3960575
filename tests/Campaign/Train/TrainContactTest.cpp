/*
 * Puts solid zombies against the train and checks the damage and the sideways push that contact
 * gives them. Damage equals the train's speed at the hit, and hits are spaced a fifth of a second
 * apart across all zombies together, measured in game time. Frozen zombies stay in contact for the
 * timing tests, while free ones let the push show in their velocity.
 */
#include <gtest/gtest.h>

#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/UI/HpBarUI.h"
#include "TrainWorld.h"

namespace {

class TrainContactTest : public TrainTest {
protected:
    // A zombie that stands (speed 0) with plenty of health; frozen zombies keep touching the train.
    static GameObject& Zombie(const std::string& name, Vector3 at, bool frozen, bool withAI = true) {
        GameObject& g = GameObject::Create(name);
        g.SetTag("Zombie");
        g.transform().SetPosition(at);
        // Four units long in z, so a zombie beside the train stays in contact while the train
        // creeps forward, and one centred at z 2.4 begins at z 0.4, already 0.1 inside the train's
        // front.
        g.AddComponent<BoxCollider>().size = {1, 1, 4};
        auto& rb = g.AddComponent<Rigidbody>();
        // Nothing here holds the zombie up, so gravity would pull it out of contact.
        rb.useGravity = false;
        if (frozen) rb.constraints = RigidbodyConstraints::FreezeAll;
        if (!withAI) return g;
        // The health bar child is created before ZombieAI is added, so it is already in place when
        // that component wakes.
        GameObject::Create("HpBar", &g.transform()).AddComponent<HpBarUI>();
        auto& ai = g.AddComponent<ZombieAI>();
        ai.Speed = 0;
        ai.Hp = 1000;
        return g;
    }
    // Works only on zombies built with withAI, since the component is dereferenced unchecked.
    static float Damage(const GameObject& zombie) {
        const ZombieAI& ai = *zombie.GetComponent<ZombieAI>();
        return ai.totalHp() - ai.hp();
    }
};

TEST_F(TrainContactTest, TwoZombiesInOneStepShareOneHitAndTheNextComesAFifthOfASecondLater) {
    TrainAI& train = Train({0, 0, 0}, 3);
    GameObject& a = Zombie("zombieA", {0.9f, 0, 0}, true);
    GameObject& b = Zombie("zombieB", {-0.9f, 0, 0}, true);
    // Ten frames are 0.2 s. The first contact deals 3 to only one of the pair, so the sum, not
    // either zombie's share, is what can be relied on; the second hit falls within the next two
    // frames.
    world.Step(10);
    EXPECT_FLOAT_EQ(Damage(a) + Damage(b), 3);
    world.Step(2);
    EXPECT_FLOAT_EQ(Damage(a) + Damage(b), 3 + train.Speed);
}

TEST_F(TrainContactTest, NoHarmAtCollideSpeed) {
    TrainAI& train = Train({0, 0, 0}, 2);
    // Equal speeds mark the boundary: the train must be faster than CollideSpeed to hurt or push.
    train.CollideSpeed = 2;
    // Straight ahead, where a push would show as a sideways speed of nearly half a unit per second.
    GameObject& z = Zombie("zombie", {0, 0, 2.4f}, false);
    world.Step(12);
    EXPECT_EQ(Damage(z), 0);
    EXPECT_NEAR(z.GetComponent<Rigidbody>()->velocity().x, 0, 0.05f);
}

struct PushCase {
    const char* label;
    float zombieX;
    float direction;  // the sign of the push along x
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.label; }

class TrainPush : public TrainContactTest, public testing::WithParamInterface<PushCase> {};

// A zombie just ahead of the train is thrown sideways, away from it.
TEST_P(TrainPush, HitZombieIsThrownAwayFromTheTrain) {
    TrainAI& train = Train({0, 0, 0}, 6);
    GameObject& z = Zombie("zombie", {GetParam().zombieX, 0, 2.4f}, false);
    world.Step(3);
    // One hit at a speed coasting down from 6 by 0.1 per frame deals a little under 6, hence a
    // lower bound instead of an exact value.
    EXPECT_GT(Damage(z), 5);
    EXPECT_GT(z.GetComponent<Rigidbody>()->velocity().x * GetParam().direction, 0.3f)
        << z.GetComponent<Rigidbody>()->velocity().x;
    EXPECT_GT(train.Speed, 5);
}

INSTANTIATE_TEST_SUITE_P(Train, TrainPush,
                         testing::Values(PushCase{"ZombieOnTheRight", 0.3f, 1},
                                         PushCase{"ZombieOnTheLeft", -0.3f, -1},
                                         PushCase{"ZombieStraightAhead", 0, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TrainContactTest, ZombieWithoutItsBehaviourIsNamedAndStillPushed) {
    Train({0, 0, 0}, 6);
    GameObject& z = Zombie("walker", {0.3f, 0, 2.4f}, false, false);
    world.Step(3);
    // The error's text is exactly the object's name and appears once, although contact lasts for
    // several frames.
    EXPECT_EQ(CountLines(Log::Level::Error, "walker"), 1);
    EXPECT_GT(z.GetComponent<Rigidbody>()->velocity().x, 0.3f);
}

TEST_F(TrainContactTest, ContactsOfAPausedTrainWaitForTheClock) {
    Train({0, 0, 0}, 3);
    GameObject& a = Zombie("zombieA", {0.9f, 0, 0}, true);
    world.Step();
    Time::SetTimeScale(0);
    // Thirty frames would be 0.6 s of running time, room for further hits if the spacing ignored
    // the time scale.
    world.Step(30);
    EXPECT_FLOAT_EQ(Damage(a), 3);
}

}  // namespace
