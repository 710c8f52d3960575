/*
 * Plays out close combat in a small battle world: bullets, chain links, civilians, soldiers and
 * the train meet zombies placed by hand, and the tests read the outcome from counters, effect
 * containers and pools. The fixture sets the templates' speed to zero and then makes the spawner.
 * A typical test edits a template, places zombies, and steps once so that they work out their
 * health before anything hits them. Objects that may die are followed through weak handles,
 * because a plain reference dangles afterwards.
 */
#include "BattleWorld.h"

namespace {

class ZombieCombat : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        prefabs = &Prefabs();
        // Zombies that stand still, so that shots are easy to place.
        for (auto* set : {&prefabs->Zombies, &prefabs->Boss1, &prefabs->Boss2, &prefabs->Boss3})
            for (auto& z : *set) z->GetComponent<ZombieAI>()->Speed = 0;
        // The tests reach effects and zombies through ZombieCreate::Inst, so the spawner must
        // exist first. Its own first zombie comes two seconds after its first frame, too late to
        // disturb the half-second runs.
        Spawner();
    }

    GameObject& BulletTemplateOf(int type) { return *prefabs->Soldiers[size_t(type)].Bullet; }

    // A soldier's shot of type 0 from beside the target, flying at it. The type's template carries the
    // effect, so that chain bullets (copies of the same template) carry it too.
    SoldierBullet& ShootAt(const ZombieAI& target, EffectType effect = EffectType::None) {
        // Written on each call, None included, so an ordinary shot also clears an effect left on
        // the shared template by an earlier call.
        BulletTemplateOf(0).GetComponent<SoldierBullet>()->Effect = effect;
        GameObject* go = BattlePool::Spawn(&BulletTemplateOf(0));
        auto& b = *go->GetComponent<SoldierBullet>();
        // Set on the copy too, since a pooled copy may have been made before the template changed.
        b.Effect = effect;
        const Vector3 at = target.transform().position();
        // Start and aim share height and z, so the shot flies level along +x: for a target at (30,
        // 0, 2), from (28, 0.5, 2) towards (30, 0.5, 2).
        go->transform().SetPosition(at + Vector3(-2, 0.5f, 0));
        b.Fire(at + Vector3(0, 0.5f, 0));
        return b;
    }

    // Counts bullets in flight. Those waiting in a pool are inactive and drop out, as do those
    // marked for destruction but still listed.
    int ActiveBullets() {
        int n = 0;
        for (const auto& obj : world.objects())
            if (obj->activeInHierarchy() && obj->GetComponent<SoldierBullet>() && !obj->destroyPending()) ++n;
        return n;
    }

    PrefabList* prefabs = nullptr;
};

TEST_F(ZombieCombat, TheKillingHitShowsBothEffectsPaysTheCoinAndCountsTheKill) {
    prefabs->Zombies[0]->GetComponent<ZombieAI>()->Hp = 8;  // 9 at level 1
    prefabs->Zombies[0]->GetComponent<ZombieAI>()->Coin = 3;
    GameUI::SetKill(20);
    GameUI::AddCoin(100);
    ZombieAI& z = ZombieAt({30, 0, 2});
    Ref<GameObject> zombie = &z.gameObject();
    // Health is worked out in this step, 8 becoming 9 at level 1; the hit of 8 then leaves 1,
    // which a single shot takes.
    world.Step();
    z.Hit(8.0f);
    EXPECT_FALSE(z.IsDead());
    EXPECT_FLOAT_EQ(z.hp(), 1);

    ShootAt(z);
    Run(0.5f);

    EXPECT_FALSE(zombie) << "destroyed at the end of the frame it died in";
    EXPECT_EQ(GameUI::KillCoin, 3);
    EXPECT_EQ(GameUI::GetCoin(), 103);
    EXPECT_EQ(GameUI::GetKill(), 19);
    Transform* fxs = ZombieCreate::Inst->GetDeadFxs();
    ASSERT_EQ(fxs->childCount(), 2);
    EXPECT_EQ(fxs->GetChild(0)->gameObject().name, "zombieDeadFx (1)") << "pooled";
    EXPECT_EQ(fxs->GetChild(1)->gameObject().name, "coinFx(Clone)") << "instantiated";
    for (Transform* fx : fxs->children()) EXPECT_EQ(fx->position(), Vector3(30, 0, 2));
    EXPECT_EQ(ActiveBullets(), 0) << "the bullet went back to its pool";
    EXPECT_NE(BattlePool::Find(prefabs->Soldiers[0].BulletBoom.get()), nullptr)
        << "the burst came from the pool";
}

// Two hits in one go on a zombie with 1 health left: the train's hits come straight through Hit, and a
// bullet can arrive in the same step as another.
TEST_F(ZombieCombat, AZombieDiesOnceHoweverManyHitsLandBeforeItsDestruction) {
    prefabs->Zombies[0]->GetComponent<ZombieAI>()->Hp = 8;
    GameUI::SetKill(20);
    ZombieAI& z = ZombieAt({30, 0, 0});
    world.Step();
    // Health goes from 9 to 1 to 0 over the first two hits, so the third hit and the bullet land
    // on a dead zombie. No step runs in between, which keeps the object there to receive them.
    z.Hit(8.0f);
    z.Hit(1.0f);
    z.Hit(1.0f);
    SoldierBullet& late = ShootAt(z);
    z.Hit(late);
    EXPECT_TRUE(z.IsDead());
    EXPECT_EQ(GameUI::KillCoin, 1);
    EXPECT_EQ(GameUI::GetCoin(), 1);
    EXPECT_EQ(GameUI::GetKill(), 19);
    EXPECT_EQ(ZombieCreate::Inst->GetDeadFxs()->childCount(), 2) << "one death effect and one coin effect";
}

TEST_F(ZombieCombat, TwoBulletsArrivingInOneStepKillOnceAndTheSecondFliesOn) {
    // Grows to about 0.56 at level 1, by the ratio that turns 8 into 9, so either bullet alone
    // kills. Both leave the same point at the same moment and arrive together.
    prefabs->Zombies[0]->GetComponent<ZombieAI>()->Hp = 0.5f;
    GameUI::SetKill(20);
    ZombieAI& z = ZombieAt({30, 0, 0});
    world.Step();
    SoldierBullet& a = ShootAt(z);
    SoldierBullet& b = ShootAt(z);
    Ref<GameObject> second = &b.gameObject();
    (void)a;
    Run(0.5f);
    EXPECT_EQ(GameUI::GetKill(), 19);
    EXPECT_EQ(GameUI::KillCoin, 1);
    EXPECT_EQ(ZombieCreate::Inst->GetDeadFxs()->childCount(), 2);
    EXPECT_EQ(ActiveBullets(), 1) << "the later bullet found the zombie dead and flew on";
    EXPECT_GT(second->transform().position().x, 30.5f);
}

TEST_F(ZombieCombat, AFlashShotMakesThreeHitsItsOwnAndTwoChainLinks) {
    prefabs->Zombies[0]->GetComponent<ZombieAI>()->Hp = 80;  // 90 at level 1
    // Gaps of 3 and 4 fix the path of the links: B's nearest is A, not C. A therefore loses 2 of
    // its 90, to the shot and the second link, B loses 1 and C none.
    ZombieAI& a = ZombieAt({30, 0, 0});
    ZombieAI& b = ZombieAt({33, 0, 0});
    ZombieAI& c = ZombieAt({37, 0, 0});
    world.Step();
    ShootAt(a, EffectType::Flash);
    Run(3);
    // A releases a link at its nearest, B; B's hit releases one at its nearest, A; that third hit releases
    // none.
    EXPECT_FLOAT_EQ(a.hp(), 88);
    EXPECT_FLOAT_EQ(b.hp(), 89);
    EXPECT_FLOAT_EQ(c.hp(), 90);
    EXPECT_EQ(ActiveBullets(), 0);
}

TEST_F(ZombieCombat, AChainBulletPassesThroughTheZombieThatReleasedIt) {
    ZombieAI& a = ZombieAt({30, 0, 0});
    ZombieAI& b = ZombieAt({36, 0, 0});
    world.Step();
    SoldierBullet& shot = ShootAt(a, EffectType::Flash);
    a.PzCast(shot);
    // Taken back before any step runs; otherwise the shot would reach A, and the health check
    // could not tell its damage from the link's.
    BattlePool::Despawn(shot.gameObject());
    EXPECT_GT(RunUntil([&] { return b.hp() < b.totalHp(); }, 1), 0);
    EXPECT_FLOAT_EQ(a.hp(), a.totalHp()) << "the link started inside A and left it unharmed";
}

TEST_F(ZombieCombat, AChainReleaseWithNoOtherZombieHandsItsBulletStraightBack) {
    ZombieAI& a = ZombieAt({30, 0, 0});
    world.Step();
    SoldierBullet& shot = ShootAt(a, EffectType::Flash);
    a.PzCast(shot);
    BattlePool::Pool* pool = BattlePool::Find(&BulletTemplateOf(0));
    EXPECT_EQ(pool->inactiveCount(), 1u) << "no bullet is left flying with a stale heading";
    EXPECT_EQ(ActiveBullets(), 1) << "only the shot itself";
}

TEST_F(ZombieCombat, AChainReleaseFromATemplateWithoutBulletBehaviourHandsTheCopyBack) {
    GameObject& plain = Template("plainShot");
    // Becomes the second entry, which RoleType 1 selects. The zombie at 33 gives the link a
    // target, so the copy is handed back for its missing SoldierBullet and not for want of someone
    // to hit.
    prefabs->Soldiers.push_back({prefabs->Soldiers[0].Avatar, &plain, prefabs->Soldiers[0].BulletBoom});
    ZombieAI& a = ZombieAt({30, 0, 0});
    ZombieAt({33, 0, 0});
    world.Step();
    SoldierBullet& shot = ShootAt(a, EffectType::Flash);
    shot.RoleType = 1;
    a.PzCast(shot);
    BattlePool::Pool* pool = BattlePool::Find(&plain);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->inactiveCount(), 1u);
    EXPECT_EQ(pool->nextId(), 2);
}

TEST_F(ZombieCombat, AChainReleaseWithoutItsTemplateLogsPrefabNull) {
    ZombieAI& a = ZombieAt({30, 0, 0});
    world.Step();
    SoldierBullet& shot = ShootAt(a, EffectType::Flash);
    shot.RoleType = 7;
    a.PzCast(shot);
    EXPECT_TRUE(Logged(Log::Level::Error, "prefab null"));
}

TEST_F(ZombieCombat, AZombieTouchingACivilianKillsItAndAZombieOfTheWaveRisesInItsPlace) {
    PeopleSpawner();
    ZombieAI& z = ZombieAt({30, 0, 0});
    world.Step();
    GameObject& civilian = Instantiate(*prefabs->Peoples[0], {30.5f, 0, 0}, Quaternion::identity());
    Ref<GameObject> ref = &civilian;
    (void)z;
    EXPECT_GT(RunUntil([&] { return !ref; }, 0.1f), 0);
    Transform* fxs = CreatePeoples::Inst->GetDeadFxs();
    ASSERT_EQ(fxs->childCount(), 1);
    EXPECT_EQ(fxs->GetChild(0)->gameObject().name, "peopleDeadFx (1)");
    EXPECT_EQ(fxs->GetChild(0)->position(), Vector3(30.5f, 0, 0));
    Transform* zombies = ZombieCreate::Inst->GetZombies();
    ASSERT_EQ(zombies->childCount(), 2);
    GameObject& risen = zombies->GetChild(1)->gameObject();
    EXPECT_EQ(risen.name, "zombie(Clone)");
    EXPECT_EQ(risen.transform().position(), Vector3(30.5f, 0, 0));
    EXPECT_EQ(risen.GetComponent<ZombieAI>()->Round, ZombieCreate::Inst->roundCount());
    EXPECT_NE(risen.GetComponent<ZombieCollider>(), nullptr);
}

TEST_F(ZombieCombat, AZombieTouchingASoldierLosesTheStage) {
    Squad squad = MakeSquad();
    PlaceSoldier(squad, {30.5f, 0, 0});
    ZombieAt({30, 0, 0});
    world.Step(2);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(GameUI::Inst->transform().Find("Gameover")->gameObject().activeSelf());
}

TEST_F(ZombieCombat, AZombieWalksAtASoldierOfTheSquadAtItsSpeedWhateverTheFrameRate) {
    prefabs->Zombies[0]->GetComponent<ZombieAI>()->Speed = 1;
    Squad squad = MakeSquad();
    PlaceSoldier(squad, {0, 0, 0});
    ZombieAI& z = ZombieAt({30, 0, 0});
    // 180 frames of 1/60 second at speed 1 must still add up to 3 units, from x 30 to 27. A walk
    // counted per frame would miss that.
    world.frame = 1.0 / 60;
    Run(3);
    EXPECT_EQ(z.Target.get(), squad.soldiers->GetChild(0));
    EXPECT_NEAR(z.transform().position().x, 27, 0.05f);
    EXPECT_NEAR(z.transform().position().z, 0, 1e-3f);
    EXPECT_NEAR(z.transform().forward().x, -1, 1e-3f) << "facing its walk";
}

// Where the train stands along z from a zombie at z 0; the two cases lie half a unit either side
// of the limit of 100.
struct TrainGap {
    float behind;
    bool removed;
};
void PrintTo(const TrainGap& g, std::ostream* os) { *os << g.behind << " behind"; }

class ZombieBehindTrain : public ZombieCombat, public testing::WithParamInterface<TrainGap> {};

TEST_P(ZombieBehindTrain, IsRemovedOnlyOnceTheTrainIsMoreThanAHundredPast) {
    prefabs->Zombies[0]->GetComponent<ZombieAI>()->Speed = 1;
    ZombieAI& z = ZombieAt({30, 0, 0});
    Ref<GameObject> ref = &z.gameObject();
    Train({30, 0, GetParam().behind});
    world.Step(10);
    EXPECT_EQ(!ref, GetParam().removed);
    // The reference z may be used only in the case that keeps the zombie, since it dangles after
    // removal.
    if (!GetParam().removed) {
        EXPECT_GT(z.transform().position().z, 0.1f) << "walking at the train";
    }
}

INSTANTIATE_TEST_SUITE_P(Train, ZombieBehindTrain,
                         testing::Values(TrainGap{100.5f, true}, TrainGap{99.5f, false}),
                         [](const auto& info) { return info.param.removed ? "Removed" : "WalksOn"; });

TEST_F(ZombieCombat, TheBornPointKeepsItsDistanceFromTheTrain) {
    TrainAI& train = Train({0, 0, 10});
    GameObject& born = GameObject::Create("born");
    born.transform().SetPosition({3, 0, 50});
    born.AddComponent<ZombiesBorn>();
    // The train stays put through this step, so the gap to keep is 50 - 10 = 40, and moving the
    // train to 30 puts the point at 70. Only the distance along z is kept: the point's x goes from
    // 3 to 0.
    world.Step();
    train.transform().SetPosition({0, 0, 30});
    world.Step();
    EXPECT_EQ(born.transform().position(), Vector3(0, 0, 70));
}

}  // namespace
