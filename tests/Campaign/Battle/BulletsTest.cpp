/*
 * Fires pooled squad bullets through a stepped battle world and checks their flight, hits, homing
 * and preloading. The fixture stops the zombies and makes the spawner; a test then typically
 * places its targets, steps the world so that they are set up, and calls Shot, which takes a
 * bullet from BattlePool and launches it. Results are read from the bullet's transform and active
 * flag, the pool's idle count, the holders' children and the captured log. The figures rest on a
 * step of 0.02 s and a flight speed of 10 units a second.
 */
#include "BattleWorld.h"

namespace {

class SquadBullets : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        prefabs = &Prefabs();
        // With no speed the zombies stay where a test puts them, so the distances written in the
        // tests still hold when the bullet arrives.
        for (auto& z : prefabs->Zombies) z->GetComponent<ZombieAI>()->Speed = 0;
        Spawner();
        world.Step();
    }

    GameObject& BulletTemplate0() { return *prefabs->Soldiers[0].Bullet; }

    // A pooled bullet at from, heading along dir.
    SoldierBullet& Shot(Vector3 from, Vector3 dir, EffectType effect = EffectType::None) {
        // The effect goes on the template before the spawn and on the copy after it, so a new copy
        // and one reused from the pool both carry it before Fire runs.
        BulletTemplate0().GetComponent<SoldierBullet>()->Effect = effect;
        GameObject* go = BattlePool::Spawn(&BulletTemplate0());
        go->transform().SetPosition(from);
        auto& b = *go->GetComponent<SoldierBullet>();
        b.Effect = effect;
        // Fire takes a point to fly at, not a direction: from {0, 0.5, 0} with dir {0, 0, 1} it is
        // given {0, 0.5, 1}.
        b.Fire(from + dir);
        return b;
    }

    PrefabList* prefabs = nullptr;
};

TEST_F(SquadBullets, AMissReturnsToThePoolAfterThreeSecondsAboutThirtyUnitsOn) {
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1});
    const float start = Time::time();
    Vector3 last;
    const float gone = RunUntil(
        [&] {
            // Recorded while the bullet is active, so last keeps the final flying position and not
            // whatever the pool does with it afterwards.
            if (b.gameObject().activeSelf()) last = b.transform().position();
            return !b.gameObject().activeSelf();
        },
        4);
    EXPECT_NEAR(gone - start, 3, 0.021f);
    // 3 s at 10 units a second is 30; one step covers 0.2, hence the tolerance of 0.21.
    EXPECT_NEAR(last.z, 30, 0.21f);
    EXPECT_NEAR(last.x, 0, 1e-4f);
    EXPECT_EQ(BattlePool::Find(&BulletTemplate0())->inactiveCount(), 1u);
}

struct PassCase {
    const char* label;
    const char* name;
    // False makes the box a trigger, so the cases cover both solid contacts and overlaps.
    bool solid;
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.label; }

class SquadBulletsPass : public SquadBullets, public testing::WithParamInterface<PassCase> {};

// Each object moves (a kinematic body), so the bullet's contact with it is reported.
TEST_P(SquadBulletsPass, FlyOnUnchangedThroughAnythingThatIsNoZombie) {
    GameObject& thing = GameObject::Create(GetParam().name);
    // At 10 units a second the bullet meets this after half a second, so a one-second run ends
    // well beyond it, at z 10.
    thing.transform().SetPosition({0, 0.5f, 5});
    thing.AddComponent<Rigidbody>().isKinematic = true;
    thing.GetComponent<Rigidbody>()->useGravity = false;
    thing.AddComponent<BoxCollider>().isTrigger = !GetParam().solid;
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1});
    Run(1);
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_NEAR(b.transform().position().z, 10, 0.21f);
    EXPECT_NEAR(b.transform().forward().z, 1, 1e-5f);
    EXPECT_TRUE(Log::Captured().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Objects, SquadBulletsPass,
    testing::Values(PassCase{"an obstacle", "obstacleCar", true},
                    PassCase{"a civilian", "people1(Clone)", false}, PassCase{"a soldier", "soldier", false},
                    PassCase{"a zombie-named prop without ZombieAI", "zombieSign", true}),
    CaseLabel());

TEST_F(SquadBullets, AChainBulletThroughAZombieNamedPropLogsItsName) {
    GameObject& prop = GameObject::Create("zombieSign");
    prop.transform().SetPosition({0, 0.5f, 5});
    prop.AddComponent<Rigidbody>().isKinematic = true;
    prop.AddComponent<BoxCollider>();
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1});
    ZombieAI& releaser = ZombieAt({-30, 0, 0});
    world.Step();
    // Setting Cast is what brings out the log line: the same kind of prop, met by a bullet without
    // it in SquadBulletsPass, leaves the log empty. The zombie used stands at x -30, off the line
    // of flight.
    b.Cast = &releaser;
    Run(1);
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_TRUE(Logged(Log::Level::Error, "zombieSign"));
}

TEST_F(SquadBullets, AHitPlacesTheBurstOfTheBulletsTypeAtTheBulletUnderItsHolder) {
    GameObject& bombs = GameObject::Create("Bombs");
    bombs.AddComponent<SoldierBulletBombs>();
    // Stepped before the shot so that the holder has already preloaded its burst when the hit asks
    // for one.
    world.Step();
    ZombieAt({0, 0, 5});
    world.Step();
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1});
    Vector3 at;
    RunUntil(
        [&] {
            if (b.gameObject().activeSelf()) at = b.transform().position();
            return !b.gameObject().activeSelf();
        },
        1);
    // Preloaded one, so the hit took that copy.
    ASSERT_EQ(bombs.transform().childCount(), 1);
    GameObject& burst = bombs.transform().GetChild(0)->gameObject();
    EXPECT_TRUE(burst.activeSelf());
    EXPECT_EQ(burst.name, "boom (1)");
    // The position noted is from the last step on which the bullet was still active, so the hit
    // may lie up to one step, 0.2 units, away.
    EXPECT_NEAR(Vector3::Distance(burst.transform().position(), at), 0, 0.21f);
}

TEST_F(SquadBullets, AHitWithoutABurstTemplateLogsAnEmptyLineAndStillCounts) {
    prefabs->Soldiers[0].BulletBoom = nullptr;
    ZombieAI& z = ZombieAt({0, 0, 5});
    world.Step();
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1});
    Run(1);
    EXPECT_FALSE(b.gameObject().activeSelf());
    // The hit still takes its one point of health, so the missing burst must not cut the hit short
    // before the damage.
    EXPECT_FLOAT_EQ(z.hp(), z.totalHp() - 1);
    EXPECT_TRUE(Logged(Log::Level::Error, ""));
}

struct AheadCase {
    const char* label;
    float dz;
    bool found;
};
void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.label; }

class TraceAhead : public SquadBullets, public testing::WithParamInterface<AheadCase> {};

TEST_P(TraceAhead, TheTargetSearchTakesOnlyZombiesNotBehindByZ) {
    // The bullet sits at z 0 and faces along x, straight towards the zombie's side. The search
    // ignores that heading and compares z: -0.01 is refused although it is in front of the
    // bullet's nose, and 0 is accepted.
    ZombieAt({10, 0, GetParam().dz});
    world.Step();
    SoldierBullet& b = Shot({0, 0.5f, 0}, {1, 0, 0});
    EXPECT_EQ(b.FindZombie() != nullptr, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Search, TraceAhead,
                         testing::Values(AheadCase{"level with the bullet", 0, true},
                                         AheadCase{"slightly behind", -0.01f, false},
                                         AheadCase{"ahead", 3, true}),
                         CaseLabel());

TEST_F(SquadBullets, TheTraceSearchTakesTheNearestAndTheEarlierOnATie) {
    ZombieAI& far = ZombieAt({0, 0, 9});
    // Both zombies of the pair are 5 away on the ground (3 across, 4 ahead), nearer than the one
    // at 9. The one created first has to win, so swapping these two lines would change the
    // expected target.
    ZombieAI& tieFirst = ZombieAt({3, 0, 4});
    ZombieAt({-3, 0, 4});
    world.Step();
    (void)far;
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1});
    EXPECT_EQ(b.FindZombie(), &tieFirst.gameObject());
}

TEST_F(SquadBullets, ATraceBulletWithNothingAheadFliesStraight) {
    ZombieAt({0, 0, -10});  // behind
    world.Step();
    // Equal parts of x and z in the heading make any turn visible, since the two coordinates then
    // stop being equal.
    SoldierBullet& b = Shot({0, 0.5f, 0}, {1, 0, 1}, EffectType::Trace);
    const Quaternion heading = b.transform().rotation();
    Run(1);
    EXPECT_EQ(b.traceTarget(), nullptr);
    EXPECT_EQ(b.transform().rotation(), heading);
    EXPECT_NEAR(b.transform().position().x, b.transform().position().z, 1e-4f);
}

TEST_F(SquadBullets, ATraceBulletTurnsOnEverySecondStepAndKeepsItsTargetUntilItIsDestroyed) {
    // This zombie is 45 degrees to the right of the bullet's heading, so each homing step has an
    // angle left to turn through.
    ZombieAI& first = ZombieAt({20, 0, 20});
    world.Step();
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1}, EffectType::Trace);
    Quaternion before = b.transform().rotation();
    // Six steps should turn the bullet on steps 2, 4 and 6 and leave its rotation exactly equal on
    // 1, 3 and 5.
    for (int step = 1; step <= 6; ++step) {
        world.Step();
        const bool turned = b.transform().rotation() != before;
        EXPECT_EQ(turned, step % 2 == 0) << "step " << step;
        before = b.transform().rotation();
    }
    EXPECT_EQ(b.traceTarget(), &first.gameObject());
    EXPECT_GT(b.transform().forward().x, 0.1f) << "turning towards the target";

    // After six steps the bullet has flown at most 1.2 units, so this zombie at z 5 is ahead of it
    // and much closer than the first. A fresh search would pick it.
    ZombieAI& nearer = ZombieAt({1, 0, 5});
    // Two steps are enough to include one homing step, whichever half of the pair it falls on.
    world.Step(2);
    EXPECT_EQ(b.traceTarget(), &first.gameObject()) << "kept while it exists";
    Destroy(first.gameObject());
    world.Step(2);
    EXPECT_EQ(b.traceTarget(), &nearer.gameObject());
}

TEST_F(SquadBullets, ABulletTakenAgainFromThePoolForgetsItsTraceTargetAndStepCount) {
    ZombieAI& z = ZombieAt({20, 0, 20});
    world.Step();
    SoldierBullet& b = Shot({0, 0.5f, 0}, {0, 0, 1}, EffectType::Trace);
    world.Step(3);  // an odd count: the next step would home at once
    ASSERT_EQ(b.traceTarget(), &z.gameObject());
    BattlePool::Despawn(b.gameObject());

    SoldierBullet& again = Shot({0, 0.5f, 0}, {0, 0, 1}, EffectType::Trace);
    // Getting the same object back proves the reuse; with a new copy the checks below would pass
    // without any reset.
    ASSERT_EQ(&again, &b);
    EXPECT_EQ(again.traceTarget(), nullptr);
    EXPECT_EQ(again.Cast.get(), nullptr);
    EXPECT_EQ(again.CastCount, 0);
    const Quaternion heading = again.transform().rotation();
    world.Step();
    EXPECT_EQ(again.transform().rotation(), heading) << "its first step of the new flight does not home";
}

TEST_F(SquadBullets, TheHoldersPreloadOneOfEachTypeAndStopAtAMissingTemplate) {
    // Type 1 has a burst but no bullet, and type 2 has both. The bullet holder therefore makes one
    // child and stops before type 2, while the burst holder finds all three templates and makes
    // three.
    prefabs->Soldiers.push_back({nullptr, nullptr, &Template("boom2")});
    prefabs->Soldiers.push_back({nullptr, &BulletTemplate("bullet3"), &Template("boom3")});
    GameObject& bullets = GameObject::Create("SquadBullets");
    bullets.AddComponent<SoldierBullets>();
    GameObject& bombs = GameObject::Create("Bombs");
    bombs.AddComponent<SoldierBulletBombs>();
    world.Step();
    EXPECT_EQ(SoldierBullets::Inst.get(), bullets.GetComponent<SoldierBullets>());
    EXPECT_EQ(SoldierBulletBombs::Inst.get(), bombs.GetComponent<SoldierBulletBombs>());
    EXPECT_EQ(bullets.transform().childCount(), 1) << "type 1 has no bullet: preloading stops there";
    EXPECT_EQ(bombs.transform().childCount(), 3);
    // The single line comes from the bullet holder's stop at type 1; carrying on or retrying would
    // log more or add children.
    EXPECT_EQ(CountLogged(Log::Level::Error, "prefab null"), 1);
    for (GameObject* g : ChildrenOf(&bullets.transform())) EXPECT_FALSE(g->activeSelf());
}

}  // namespace
