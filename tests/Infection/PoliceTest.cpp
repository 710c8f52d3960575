/*
 * Sets police officers against zombies and the player to check aiming, firing rhythm and turning,
 * then drives single bullets into chosen objects to check what a hit does. Police supplies the
 * officer and finds shots by counting bullet clones while the world steps. Bullets builds on it
 * with a day manager and one ready bullet, and delivers touches by calling the trigger handler
 * itself, so the order of hits is exact. Destruction is deferred, which lets a test examine an
 * object after the hit that removed it.
 */
#include <string>
#include <vector>

#include "Infection/bullet.h"
#include "InfectionWorld.h"

namespace {

class Police : public InfectionTest {
protected:
    police& Officer(Vector3 at = {}) {
        GameObject& g = Person("police", at);
        police& p = *g.GetComponent<police>();
        // Releases the officer at once; while this is false it does not fire, as it is still
        // waiting for the population to be placed.
        p.beginDO = true;
        return p;
    }
    // A bare tagged figure without collider or playerControl: enough to be aimed at, but it
    // neither moves nor stops bullets.
    GameObject& PlayerAt(Vector3 at) { return Character("Player", "Player", at); }
    static int Bullets() {
        int n = 0;
        for (const auto& obj : World::Current().objects()) n += obj->name == "bullet(Clone)";
        return n;
    }
    // Game-clock times of the shots fired while stepping for the given seconds.
    std::vector<float> ShotTimes(float seconds) {
        std::vector<float> times;
        int seen = Bullets();
        const float end = Time::time() + seconds;
        while (Time::time() < end) {
            world.Step();
            // A step gives at most one time, however many bullets appeared in it. The count is
            // taken anew after each step, so bullets that have expired do not mask later shots.
            if (Bullets() > seen) times.push_back(Time::time());
            seen = Bullets();
        }
        return times;
    }
};

struct AimCase {
    const char* name;
    // Squared, 5.9 gives 34.81, inside 36, and 6.1 gives 37.21, outside it. In the last case the
    // zombie at 5 is chosen although the player is nearer, at 3.
    float zombieAt;  // along x; negative: none
    float playerAt;  // along z
    bool aimsZombie, aimsPlayer;
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class PoliceAim : public Police, public testing::WithParamInterface<AimCase> {};

// atkDist 36 is compared with the squared distance to zombies (they count below 6) and with the
// plain distance to the player's zombie.
TEST_P(PoliceAim, OfficerPicksItsTargetWithinItsReach) {
    const AimCase& c = GetParam();
    GameObject& player = PlayerAt({0, 0, c.playerAt});
    zombie* z = c.zombieAt >= 0 ? &Zombie({c.zombieAt, 0, 0}) : nullptr;
    police& cop = Officer();
    Run(0.1f);
    // Without a zombie z is null, and the test on it keeps the comparison from dereferencing it.
    EXPECT_EQ(z && cop.aim().get() == &z->transform(), c.aimsZombie);
    EXPECT_EQ(cop.aim().get() == &player.transform(), c.aimsPlayer);
}

INSTANTIATE_TEST_SUITE_P(Infection, PoliceAim,
                         testing::Values(AimCase{"zombie_at_5_9", 5.9f, 100, true, false},
                                         AimCase{"zombie_at_6_1", 6.1f, 100, false, false},
                                         AimCase{"player_at_35_9", -1, 35.9f, false, true},
                                         AimCase{"player_at_36_1", -1, 36.1f, false, false},
                                         AimCase{"zombie_before_player", 5, 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Police, ZombieTargetIsHeldUntilItIsOutOfRangeAtAShotTime) {
    // At 100 the player is beyond the reach of 36, so it cannot take the place of a dropped
    // zombie.
    PlayerAt({0, 0, 100});
    zombie& z = Zombie({5, 0, 0});
    z.SetEnabled(false);  // stands where the test puts it
    police& cop = Officer();
    Run(0.1f);
    ASSERT_EQ(cop.aim().get(), &z.transform());
    // Picking uses the squared distance but holding uses the plain one: at 30 this zombie could
    // not be picked anew (900 against 36), yet it is kept. At 37 the next shot time drops it
    // instead of firing.
    z.transform().SetPosition({30, 0, 0});
    EXPECT_EQ(ShotTimes(1.2f).size(), 1u);  // 30 away: still within 36, still the target
    EXPECT_EQ(cop.aim().get(), &z.transform());
    z.transform().SetPosition({37, 0, 0});
    EXPECT_TRUE(ShotTimes(1.1f).empty());
    EXPECT_FALSE(cop.aim());
}

TEST_F(Police, FirstShotAfterAtkCDThenOneEveryAtkCD) {
    PlayerAt({0, 0, 10});
    police& cop = Officer();
    const float started = Time::time();
    std::vector<float> shots = ShotTimes(3.5f);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_GE(shots[0] - started, cop.atkCD);
    for (size_t i = 1; i < shots.size(); ++i) {
        // The small allowance absorbs float rounding in the game clock; the upper one leaves room
        // for the shot to wait for the next frame.
        EXPECT_GE(shots[i] - shots[i - 1], cop.atkCD - 1e-4f);
        EXPECT_LE(shots[i] - shots[i - 1], cop.atkCD + 0.05f);  // at the first step after each atkCD
    }
}

TEST_F(Police, LatePopulationMeansAShotAtTheFirstStepInRange) {
    PlayerAt({0, 0, 10});
    police& cop = Officer();
    // Cleared before the officer's first frame. The cooldown runs on during the wait, so it is
    // already over when firing is released.
    cop.beginDO = false;
    Run(2);  // placing the rest of the population took longer than atkCD
    cop.beginDO = true;
    std::vector<float> shots = ShotTimes(0.05f);
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(Police, OfficerTurnsTowardItsTargetAndShootsAlongTheMuzzle) {
    PlayerAt({10, 0, 0});
    police& cop = Officer();
    Run(3);
    EXPECT_GT(Vector3::Dot(cop.transform().forward(), Vector3::right()), 0.99f);
    int flying = 0;
    for (const auto& obj : World::Current().objects()) {
        if (obj->name != "bullet(Clone)") continue;
        ++flying;
        // Straight along the muzzle's facing at the shot: the later shots fly toward the player.
        if (flying > 1) {
            EXPECT_GT(Vector3::Dot(obj->transform().forward(), Vector3::right()), 0.9f);
        }
    }
    // Both bullets are still there to be counted: the player has no collider to stop them, and a
    // bullet lives for about three seconds.
    EXPECT_EQ(flying, 2);
}

TEST_F(Police, BittenOfficerNeitherTurnsNorFires) {
    PlayerAt({10, 0, 0});
    police& cop = Officer();
    world.Step();
    cop.die(0.3f);
    const Quaternion facing = cop.transform().rotation();
    // The watch is shorter than the 0.3 passed to die, because the officer must still exist when
    // its rotation is read afterwards.
    EXPECT_TRUE(ShotTimes(0.25f).empty());
    EXPECT_EQ(cop.transform().rotation(), facing);
}

class Bullets : public Police {
protected:
    void SetUp() override {
        Police::SetUp();
        player = &Player({50, 0, 0});
        // The tables ask for nobody, so the five people are only a number handed to createOver,
        // and no spawned person gets in the way.
        level = Manager({0, 0}, {0, 0});
        world.Step();
        level.manager->createOver(5);
        // The manager has a start point of its own for the player, so the position is set again
        // after its first frame to keep the player far from the bullet.
        player->transform().SetPosition({50, 0, 0});
        GameObject& b = Instantiate(*Resources::Load<GameObject>("bullet"), {}, Quaternion::identity());
        shot = &b;
        b.AddComponent<BoxCollider>().isTrigger = true;
        world.Step();
    }
    void Hit(GameObject& other) {
        // The other object must have a Collider, since the result of the lookup is dereferenced;
        // the tests add one to zombies and walls for this.
        shot->GetComponent<bullet>()->OnTriggerEnter(*other.GetComponent<Collider>());
    }
    static bool Gone(const GameObject& g) { return g.destroyPending(); }
    static int Count(const char* name) {
        int n = 0;
        // Objects already marked for destruction are left out, so only what will remain is
        // counted.
        for (const auto& obj : World::Current().objects()) n += obj->name == name && !obj->destroyPending();
        return n;
    }
    GameObject* player = nullptr;
    GameObject* shot = nullptr;
    Level level;
};

TEST_F(Bullets, FlyAheadAtTheirSpeed) {
    const Vector3 from = shot->transform().position();
    world.Step(30);
    // Half a second at a speed of 20: 30 frames of 1/60 s carry it 10 units along z.
    EXPECT_NEAR((shot->transform().position() - from).z, 20 * 30 / 60.0f, 1e-3f);
    EXPECT_EQ(Count("Police_fire(Clone)"), 1);
}

TEST_F(Bullets, PassThroughPersonsAndStillHitTheZombieBehind) {
    GameObject& civilian = Person("civilian", {0, 0, 2});
    GameObject& officer = Person("police", {0, 0, 3});
    zombie& z = Zombie({0, 0, 4});
    z.gameObject().AddComponent<SphereCollider>();
    Hit(civilian);
    Hit(officer);
    EXPECT_FALSE(Gone(*shot));
    Hit(z.gameObject());
    EXPECT_TRUE(Gone(*shot));
    EXPECT_TRUE(Gone(z.gameObject()));
    EXPECT_EQ(Count("Corpse_dead(Clone)"), 1);
    EXPECT_EQ(level.manager->peopleLeft(), 5);  // no count, no coin
}

TEST_F(Bullets, HitOnThePlayerCostsHealthOnce) {
    Hit(*player);
    EXPECT_TRUE(Gone(*shot));
    // The manager is built with an atkCount of 30 by default, which takes the health from 100 to
    // 70.
    EXPECT_EQ(level.hpText->text, "70/100");
    EXPECT_EQ(Count("Corpse_hit(Clone)"), 1);
    Hit(*player);  // the same bullet touching again in the same step
    EXPECT_EQ(level.hpText->text, "70/100");
}

TEST_F(Bullets, OneBulletTakesOneZombie) {
    zombie& a = Zombie({0, 0, 2});
    zombie& b = Zombie({0, 0, 2.1f});
    a.gameObject().AddComponent<SphereCollider>();
    b.gameObject().AddComponent<SphereCollider>();
    Hit(a.gameObject());
    // Both touches come before the bullet is actually removed, so it has to know by itself that it
    // is spent.
    Hit(b.gameObject());
    EXPECT_TRUE(Gone(a.gameObject()));
    EXPECT_FALSE(Gone(b.gameObject()));
}

TEST_F(Bullets, EndAtWallsAndAnyOtherThing) {
    GameObject& wall = GameObject::Create("wall");
    wall.AddComponent<BoxCollider>();
    Hit(wall);
    EXPECT_TRUE(Gone(*shot));
    EXPECT_FALSE(Gone(wall));
}

TEST_F(Bullets, BulletTouchingNothingIsRemovedByItsLifetime) {
    // A Ref turns empty once its object is gone, whereas the raw pointer would dangle. The two
    // runs place the end between about 2.9 and 3.1 seconds.
    Ref<GameObject> flying = shot;
    Run(2.9f);
    EXPECT_TRUE(flying);
    Run(0.2f);
    EXPECT_FALSE(flying);
}

}  // namespace
