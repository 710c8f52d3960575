/*
 * Checks how persons and zombies choose what to run from or towards, and what a zombie's bite sets
 * off. The fixtures place characters at measured distances, let time run past the characters'
 * periodic checks, then read targets, flee markers and the log of animation triggers. Bites are
 * delivered by calling the zombie's trigger handler directly, so no physics is needed. Most cases
 * sit just inside and just outside a limit, which makes the positions matter more than they seem
 * to.
 */
#include <cmath>
#include <string>
#include <vector>

#include "InfectionWorld.h"

namespace {

class Characters : public InfectionTest {
protected:
    // Sets beginDO by hand, as no level wakes the person here. The default runGL of 100 makes each
    // one flee, which keeps chance out of the tests that need a fleeing person.
    people& Civilian(Vector3 at, float runGL = 100) {
        GameObject& g = Person("civilian", at);
        people& p = *g.GetComponent<people>();
        p.runGL = runGL;
        p.beginDO = true;
        return p;
    }
    // A bare stand-in for the player's zombie: the tag and a position are all the others look at.
    GameObject& PlayerAt(Vector3 at) { return Character("Player", "Player", at); }
    TriggerLog triggers;
};

struct FleeCase {
    const char* name;
    Vector3 zombieAt;  // none when y is negative
    Vector3 playerAt;
    bool flees;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const FleeCase& c, std::ostream* os) { *os << c.name; }

class FleeRadius : public Characters, public testing::WithParamInterface<FleeCase> {};

// runDist 25 is compared with the squared distance to zombies (so they count below 5) and with the
// plain distance to the player's zombie.
TEST_P(FleeRadius, ThreatsCountWithinTheirOwnReach) {
    const FleeCase& c = GetParam();
    PlayerAt(c.playerAt);
    if (c.zombieAt.y >= 0) Zombie(c.zombieAt);
    people& p = Civilian({0, 0, 0});
    Run(0.1f);
    ASSERT_EQ(bool(p.fleePoint()), c.flees);
    if (!c.flees) return;
    // A zombie within reach takes precedence over the player, so it is the expected threat
    // whenever the case has one.
    const Vector3 threat = c.zombieAt.y >= 0 ? c.zombieAt : c.playerAt;
    const Vector3 away = p.fleePoint()->position() - p.transform().position();
    const float d = away.magnitude();
    // The marker lies a whole number of units away, 3, 4 or 5, straight opposite the threat: a dot
    // product of 1 between the two unit vectors means the same direction.
    EXPECT_NEAR(d, std::round(d), 1e-3f);
    EXPECT_GE(std::round(d), 3);
    EXPECT_LE(std::round(d), 5);
    EXPECT_NEAR(Vector3::Dot(away.normalized(), (p.transform().position() - threat).normalized()), 1, 1e-4f);
    EXPECT_EQ(triggers.Of(p.gameObject(), "run"), 1);
}

// For zombies 4.9 squared is 24.01, below 25, and 5.1 squared is 26.01, above it. The player's
// 24.9 and 25.1 are compared as they are. In the last case the player is nearer, 2 against 3, and
// the person still flees from the zombie.
INSTANTIATE_TEST_SUITE_P(Infection, FleeRadius,
                         testing::Values(FleeCase{"zombie_at_4_9", {4.9f, 0, 0}, {100, 0, 0}, true},
                                         FleeCase{"zombie_at_5_1", {0, 0, 5.1f}, {100, 0, 0}, false},
                                         FleeCase{"player_at_24_9", {0, -1, 0}, {0, 0, -24.9f}, true},
                                         FleeCase{"player_at_25_1", {0, -1, 0}, {25.1f, 0, 0}, false},
                                         FleeCase{"zombie_wins_over_player", {-3, 0, 0}, {0, 0, 2}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
    float runGL;
    int fleeing;  // of 40
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "runGL " << c.runGL; }

class FleeingKind : public Characters, public testing::WithParamInterface<KindCase> {};

// runGL acts as a chance in percent. Only its certain ends are used, so the count is exact in
// spite of the random choice: 0 gives none of the 40, while 100 and anything above give all of
// them.
TEST_P(FleeingKind, RunGLDecidesWhoFlees) {
    std::vector<people*> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(&Civilian({float(i), 0, 0}, GetParam().runGL));
    world.Step();
    int fleeing = 0;
    for (people* p : crowd) fleeing += p->flees();
    EXPECT_EQ(fleeing, GetParam().fleeing);
}

INSTANTIATE_TEST_SUITE_P(Infection, FleeingKind,
                         testing::Values(KindCase{0, 0}, KindCase{100, 40}, KindCase{150, 40}),
                         [](const auto& info) { return "runGL_" + std::to_string(int(info.param.runGL)); });

TEST_F(Characters, NothingHappensBeforeThePopulationIsInPlace) {
    PlayerAt({1, 0, 0});
    people& p = Civilian({0, 0, 0});
    // Undoes what Civilian switched on; the player stands one unit away, so only this flag keeps
    // the person from fleeing.
    p.beginDO = false;
    Run(1);
    EXPECT_FALSE(p.fleePoint());
}

TEST_F(Characters, LostMarkerMeansFleeingAgainFromTheZombieFoundBefore) {
    PlayerAt({100, 0, 0});
    zombie& z = Zombie({0, 0, 2});
    people& p = Civilian({0, 0, 0});
    Run(0.1f);
    ASSERT_TRUE(p.fleePoint());
    // The zombie moves from the z axis to the x axis, so the new direction tells its present place
    // from its old one: fleeing along -x can only come from (20, 0, 0).
    z.transform().SetPosition({20, 0, 0});  // far beyond the flee radius now
    // Destroying the marker is what makes the person choose again. With the zombie out of reach
    // and the player 100 away, a fresh search would find no threat, so the remembered zombie must
    // be used.
    Destroy(p.fleePoint()->gameObject());
    Run(0.1f);
    ASSERT_TRUE(p.fleePoint());
    const Vector3 away = (p.fleePoint()->position() - p.transform().position()).normalized();
    EXPECT_NEAR(away.x, -1, 1e-4f);  // away from where that zombie stands now
    EXPECT_EQ(triggers.Of(p.gameObject(), "run"), 2);
}

TEST_F(Characters, CiviliansCowerOnceAtTheirMarker) {
    PlayerAt({0, 0, 3});
    people& p = Civilian({0, 0, 0});
    Run(0.1f);
    ASSERT_TRUE(p.fleePoint());
    Animator* ani = p.ani.get();
    ASSERT_NE(ani, nullptr);
    EXPECT_EQ(ani->GetInteger("afraid"), 0);
    Run(1);
    EXPECT_EQ(ani->GetInteger("afraid"), 0);  // still on the way
    // Puts the person 0.3 from the marker instead of waiting for the walk. Arrival is noticed by a
    // later check, hence the 0.6 s before reading; the value is one of 1 to 3, so the test accepts
    // the range.
    p.transform().SetPosition(p.fleePoint()->position() + Vector3(0.3f, 0, 0));
    Run(0.6f);
    EXPECT_GE(ani->GetInteger("afraid"), 1);
    EXPECT_LE(ani->GetInteger("afraid"), 3);
}

struct ZombieCase {
    const char* name;
    float personAt;  // distance along x; negative: none
    float playerAt;  // distance along z
    bool targetsPerson, targetsPlayer;
};

void PrintTo(const ZombieCase& c, std::ostream* os) { *os << c.name; }

class ZombieSearch : public Characters, public testing::WithParamInterface<ZombieCase> {};

// distBite 36 finds persons below 6; the player's zombie is followed below 10.
TEST_P(ZombieSearch, NewZombiePicksItsTarget) {
    // Person and player lie on different axes, so each distance to the zombie at the origin is
    // simply the number in the case.
    const ZombieCase& c = GetParam();
    GameObject& player = PlayerAt({0, 0, c.playerAt});
    GameObject* person = c.personAt >= 0 ? &Person("civilian", {c.personAt, 0, 0}) : nullptr;
    zombie& z = Zombie({0, 0, 0});
    Run(0.1f);
    EXPECT_EQ(person && z.target.get() == &person->transform(), c.targetsPerson);
    EXPECT_EQ(z.target.get() == &player.transform(), c.targetsPlayer);
    // A zombie that finds neither target fires "stand" once. The further second covers repeated
    // searches, which must not fire it again.
    const bool standing = !c.targetsPerson && !c.targetsPlayer;
    EXPECT_EQ(triggers.Of(z.gameObject(), "stand"), standing ? 1 : 0);
    Run(1);
    EXPECT_EQ(triggers.Of(z.gameObject(), "stand"),
              standing ? 1 : 0);  // once, not again while nothing changes
}

// 5.9 squared is 34.81, under 36, and 6.1 squared is 37.21, over it. A player at exactly 10 is not
// followed, so that limit is exclusive. The last case shows a person at 5 preferred to a player at
// 2.
INSTANTIATE_TEST_SUITE_P(Infection, ZombieSearch,
                         testing::Values(ZombieCase{"person_at_5_9", 5.9f, 50, true, false},
                                         ZombieCase{"person_at_6_1", 6.1f, 50, false, false},
                                         ZombieCase{"player_at_9_9", -1, 9.9f, false, true},
                                         ZombieCase{"player_at_10", -1, 10, false, false},
                                         ZombieCase{"person_before_player", 5, 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FollowCase {
    float distance;
    int stands, runs;  // triggers after the start's "run", over three re-target checks
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << "distance " << c.distance; }

class FollowingPlayer : public Characters, public testing::WithParamInterface<FollowCase> {};

// The target is set by hand, so the search plays no part. At 0.5 the zombie stands at the first
// check and stays quiet at the next two; at exactly 1 neither branch applies; at 3 it is already
// running, so no second "run" is fired.
TEST_P(FollowingPlayer, StandsCloseRunsOnWhenFarAndNeitherAtExactlyOne) {
    GameObject& player = PlayerAt({0, 0, 0});
    zombie& z = Zombie({GetParam().distance, 0, 0});
    z.target = player.transform();
    Run(3.5f);  // checkCD 1: three checks
    EXPECT_EQ(triggers.Of(z.gameObject(), "stand"), GetParam().stands);
    EXPECT_EQ(triggers.Of(z.gameObject(), "run") - 1, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Infection, FollowingPlayer,
                         testing::Values(FollowCase{0.5f, 1, 0}, FollowCase{1, 0, 0}, FollowCase{3, 0, 0}),
                         [](const auto& info) {
                             return "distance_" + std::to_string(int(info.param.distance * 10));
                         });

// The first run covers one check, where the zombie stops at distance 0.5. The player then moves to
// 4.5 away, and the next check starts the run again. The total of 2 is the start's "run" plus this
// one, with no repeat from the later check.
TEST_F(Characters, FollowerRunsAgainWhenThePlayerMovesAway) {
    GameObject& player = PlayerAt({0, 0, 0});
    zombie& z = Zombie({0.5f, 0, 0});
    z.target = player.transform();
    Run(1.5f);
    ASSERT_EQ(triggers.Of(z.gameObject(), "stand"), 1);
    player.transform().SetPosition({5, 0, 0});
    Run(2.5f);
    EXPECT_EQ(triggers.Of(z.gameObject(), "run"), 2);
}

// Zombie bites on a level whose count is set to ten by hand. The player is parked about 70 units
// off, beyond both the 25 at which persons flee and the 10 at which zombies follow, so nothing but
// the placed characters affects the outcome.
class ZombieBites : public Characters {
protected:
    void SetUp() override {
        Characters::SetUp();
        GameObject& player = PlayerAt({});
        level = Manager({0, 0}, {0, 0});
        world.Step();
        level.manager->createOver(10);
        player.transform().SetPosition({50, 0, 50});  // out of everyone's reach
    }
    // Needs a person that already has a collider, as Person makes them; the pointer is used
    // unchecked.
    static void Touch(zombie& z, GameObject& person) { z.OnTriggerEnter(*person.GetComponent<Collider>()); }
    // Skips objects already marked for destruction, which stay in the world's list until they are
    // removed. Without that, a count taken after a bite could include one that is on its way out.
    static int Count(const char* name) {
        int n = 0;
        for (const auto& obj : World::Current().objects()) n += obj->name == name && !obj->destroyPending();
        return n;
    }
    Level level;
};

TEST_F(ZombieBites, BittenPersonIsCountedOffAtOnceAndReplacedAfterAThirdOfASecond) {
    GameObject& person = Person("civilian", {1, 0, 0});
    person.transform().SetEulerAngles({0, 90, 0});
    zombie& z = Zombie({0, 0, 0});
    world.Step();
    Touch(z, person);
    EXPECT_EQ(level.manager->peopleLeft(), 9);
    EXPECT_EQ(person.tag(), "Untagged");
    EXPECT_FALSE(person.GetComponent<Collider>()->enabled());
    EXPECT_EQ(triggers.Of(z.gameObject(), "atk"), 1);
    EXPECT_EQ(triggers.Of(person, "hit"), 1);
    EXPECT_EQ(Count("people_hit(Clone)"), 1);
    Ref<GameObject> bitten = person;
    Run(0.28f);
    EXPECT_TRUE(bitten);
    EXPECT_EQ(Count("zombie(Clone)"), 1);
    Run(0.05f);
    EXPECT_FALSE(bitten);
    ASSERT_EQ(Count("zombie(Clone)"), 2);
    for (GameObject* made : GameObject::FindGameObjectsWithTag("zombie")) {
        if (made == &z.gameObject()) continue;
        EXPECT_EQ(made->transform().position(), Vector3(1, 0, 0));
        EXPECT_NEAR(made->transform().eulerAngles().y, 90, 1e-3f);
        // Unlike a zombie made by the player's own bite, which follows the player first, this one
        // starts without a target; the player is also too far away to be found.
        EXPECT_FALSE(made->GetComponent<zombie>()->target);
    }
}

// Both touches come before time moves on, so the second meets a person already bitten. One new
// zombie beside the two makes 3; a bite counted twice would give 4 and leave 8 persons.
TEST_F(ZombieBites, TwoZombiesOnOnePersonInOneStepCountOnce) {
    GameObject& person = Person("civilian", {1, 0, 0});
    zombie& a = Zombie({0, 0, 0});
    zombie& b = Zombie({2, 0, 0});
    world.Step();
    Touch(a, person);
    Touch(b, person);
    EXPECT_EQ(level.manager->peopleLeft(), 9);
    Run(0.4f);
    EXPECT_EQ(Count("zombie(Clone)"), 3);
}

// The bite removes the person's tag at once, but a chaser holds the object itself and keeps it for
// the 0.25 s checked here. Only when the person is destroyed, by 0.35 s, does the target become
// empty.
TEST_F(ZombieBites, ChaserKeepsItsBittenTargetUntilThePersonIsGone) {
    GameObject& person = Person("civilian", {4, 0, 0});
    zombie& chaser = Zombie({0, 0, 0});
    Run(0.1f);
    ASSERT_EQ(chaser.target.get(), &person.transform());
    zombie& biter = Zombie({5, 0, 0});
    world.Step();
    Touch(biter, person);
    Run(0.25f);
    EXPECT_EQ(chaser.target.get(), &person.transform());
    Run(0.1f);
    EXPECT_FALSE(chaser.target);  // searching again: the new zombie is no person, the player is far
}

TEST_F(ZombieBites, BittenOfficerStopsAtOnce) {
    GameObject& officer = Person("police", {1, 0, 0});
    police& cop = *officer.GetComponent<police>();
    cop.beginDO = true;
    zombie& z = Zombie({0, 0, 0});
    world.Step();
    Touch(z, officer);
    EXPECT_TRUE(cop.bitten());
    EXPECT_EQ(triggers.Of(officer, "hit"), 1);
    EXPECT_EQ(level.manager->peopleLeft(), 9);
}

TEST_F(ZombieBites, TouchingAnythingButAPersonDoesNothing) {
    zombie& z = Zombie({0, 0, 0});
    GameObject& other = Character("other zombie", "zombie", {1, 0, 0});
    other.AddComponent<SphereCollider>();
    GameObject& wall = GameObject::Create("wall");
    wall.AddComponent<BoxCollider>();
    world.Step();
    z.OnTriggerEnter(*other.GetComponent<Collider>());
    z.OnTriggerEnter(*wall.GetComponent<Collider>());
    EXPECT_EQ(level.manager->peopleLeft(), 10);
    EXPECT_EQ(triggers.Of(z.gameObject(), "atk"), 0);
}

}  // namespace
