/*
 * Drives the squad's aiming, volleys, ammunition and recruiting through simulated pointer input. A
 * press is turned into a ground point through the main camera, the control moves the shoot marker
 * there and sets Fire, and soldiers then fire from both muzzles at the marker, drawing on the
 * ammunition bar. Bullets, flashes and recruits are read from their holders' children, and
 * failures from the log. Timing checks allow for the 0.02 s step and for a first cooldown of up to
 * a second.
 */
#include "BattleWorld.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"

namespace {

// The squad on a ground box, seen by a main camera from behind and above; the pointer is put on a
// ground point through the camera, as a player's touch would be.
class SquadFiring : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        prefabs = &Prefabs();
        squad = MakeSquad();
        GameObject& ground = GameObject::Create("ground");
        // The box is 1 high and centred at y -0.5, which puts its top face exactly at y 0, the
        // height the aim checks expect.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {400, 1, 400};
        GameObject& cam = GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 40, -30});
        cam.transform().LookAt(Vector3(20, 0, 10));
        camera = &cam.AddComponent<Camera>();
        world.Step();
    }

    void AimAt(Vector3 ground) {
        // The inverse of what the control does with the pointer: the screen point is chosen so
        // that the ray through it meets the given ground point. This holds for points at y 0 that
        // the camera can see.
        const Vector3 s = camera->WorldToScreenPoint(ground);
        Input::SetMousePosition({s.x, s.y});
        Input::SetMouseButton(0, true);
    }
    static void LetGo() { Input::SetMouseButton(0, false); }

    GameObject& Holder(const char* name) { return GameObject::Create(name); }

    // Goes through all objects of the world, so bullets are counted whether or not a holder exists
    // to keep them as children.
    int ActiveBullets() const {
        int n = 0;
        for (const auto& obj : world.objects())
            if (obj->activeInHierarchy() && obj->GetComponent<SoldierBullet>()) ++n;
        return n;
    }

    PrefabList* prefabs = nullptr;
    Squad squad;
    Camera* camera = nullptr;
};

TEST_F(SquadFiring, AnAimBelowXTwentyIsMovedToTwentyAtGroundHeight) {
    // Below 20, so x is raised to 20 while z stays 7; the second aim, at x 35, is past the limit
    // and is left as it is.
    AimAt({12, 0, 7});
    world.Step();
    EXPECT_TRUE(squad.control->Fire);
    const Vector3 aim = squad.shoot->position();
    EXPECT_FLOAT_EQ(aim.x, 20);
    EXPECT_NEAR(aim.z, 7, 0.01f);
    EXPECT_EQ(aim.y, 0);

    AimAt({35, 0, -4});
    world.Step();
    EXPECT_NEAR(squad.shoot->position().x, 35, 0.01f);
    EXPECT_NEAR(squad.shoot->position().z, -4, 0.01f);

    LetGo();
    world.Step();
    EXPECT_FALSE(squad.control->Fire);
    EXPECT_NEAR(squad.shoot->position().x, 35, 0.01f) << "the marker stays where it was last put";
}

TEST_F(SquadFiring, APointerOverAButtonOfTheDisplayNeitherAimsNorFires) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& button = GameObject::Create("btnPause", &canvas.transform());
    auto& rt = button.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 300};
    button.AddComponent<Image>();
    world.Step();
    // Put away from where the press would aim, so that any use of the pointer would show as a move
    // of the marker.
    squad.shoot->SetPosition({25, 0, 0});
    Input::SetMousePosition({640, 360});
    Input::SetMouseButton(0, true);
    world.Step(2);
    EXPECT_FALSE(squad.control->Fire);
    EXPECT_EQ(squad.shoot->position(), Vector3(25, 0, 0));
}

TEST_F(SquadFiring, NoFireWithoutAPressOrWhenThePointerMissesTheGround) {
    Input::SetMousePosition({640, 360});
    world.Step();
    EXPECT_FALSE(squad.control->Fire) << "no press";
    Input::SetMousePosition({640, 719});  // the sky
    Input::SetMouseButton(0, true);
    world.Step();
    EXPECT_FALSE(squad.control->Fire) << "the ray meets nothing within 100";
}

TEST_F(SquadFiring, AVolleyFiresALevelBulletFromEachMuzzleAtTheMarkerWithAFlashOnIt) {
    GameObject& bullets = Holder("Bullets");
    // The holders are created before the soldier fires, so bullets and flashes land under them and
    // can be counted there.
    bullets.AddComponent<SoldierBullets>();
    GameObject& fires = Holder("Fires");
    fires.AddComponent<SoldierFires>();
    SoldierAI& soldier = PlaceSoldier(squad, {0, 0, 0});
    soldier.RoleType = 0;
    AimAt({30, 0, 0});
    // The limit of 1.5 s leaves room for the first cooldown of up to a second. Two active bullets
    // mean one from each muzzle.
    EXPECT_GT(RunUntil([&] { return ActiveBullets() == 2; }, 1.5f), 0);
    ASSERT_EQ(bullets.transform().childCount(), 2) << "the preloaded one and one more";
    for (Transform* b : bullets.transform().children()) {
        ASSERT_TRUE(b->gameObject().activeSelf());
        EXPECT_NEAR(b->position().y, 1, 1e-4f) << "muzzle height";
        EXPECT_NEAR(b->forward().y, 0, 1e-5f) << "level flight";
        // The aim is lifted to the bullet's own height because the flight is level. Each bullet
        // flies along its line to that point, so the direction still matches after it has moved
        // on.
        const Vector3 toAim = (Vector3(30, b->position().y, 0) - b->position()).normalized();
        EXPECT_GT(Vector3::Dot(b->forward(), toAim), 0.9999f);
        EXPECT_EQ(b->gameObject().GetComponent<SoldierBullet>()->RoleType, 0);
    }
    int flashes = 0;
    for (Transform* f : fires.transform().children()) {
        // Preloaded flashes not in use are inactive children of the same holder: five in all, of
        // which two show here.
        if (!f->gameObject().activeSelf()) continue;
        ++flashes;
        auto* fx = f->gameObject().GetComponent<SoldierFireFx>();
        EXPECT_TRUE(fx->Target == soldier.LeftFirePoint || fx->Target == soldier.RightFirePoint);
    }
    EXPECT_EQ(flashes, 2);
    EXPECT_EQ(fires.transform().childCount(), 5) << "five flashes preloaded, enough for one volley";
}

TEST_F(SquadFiring, AFlashRidesItsMuzzleAndGoesBackToThePoolAfterItsShowTime) {
    GameObject& fires = Holder("Fires");
    fires.AddComponent<SoldierFires>();
    SoldierAI& soldier = PlaceSoldier(squad, {0, 0, 0});
    world.Step();
    // Called directly and with no press, so this is the one flash shown and no volley adds
    // another.
    soldier.ShowFireFx(soldier.LeftFirePoint.get());
    GameObject* flash = nullptr;
    for (Transform* f : fires.transform().children())
        if (f->gameObject().activeSelf()) flash = &f->gameObject();
    ASSERT_NE(flash, nullptr);
    // Moved after the flash was shown, so a flash that took the muzzle's position just once would
    // be left 3 units behind.
    soldier.transform().SetPosition({0, 0, 3});
    world.Step();
    EXPECT_EQ(flash->transform().position(), soldier.LeftFirePoint->position());
    Run(0.1f);
    EXPECT_FALSE(flash->activeSelf()) << "ShowTime 0.1 in the template";
}

struct TurnCase {
    const char* label;
    Vector3 aim;
    // A quarter of the way from 90 to the bearing of the aim. {20, 0, -20} bears 135, giving 90 +
    // 45 / 4 = 101.25; {20, 0, 20} bears 45, giving 90 - 11.25 = 78.75.
    float heading;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.label; }

class SoldierTurn : public SquadFiring, public testing::WithParamInterface<TurnCase> {};

TEST_P(SoldierTurn, AfterFourSecondsSoldiersTurnAQuarterOfTheWayFromNinetyTowardsTheAim) {
    SoldierAI& soldier = PlaceSoldier(squad, {0, 0, 0});
    squad.shoot->SetPosition(GetParam().aim);
    // The two runs, 3.9 s and 0.2 s, fall on either side of the four-second mark, so the second
    // one holds the first steps on which the soldier may turn.
    Run(3.9f);
    EXPECT_EQ(soldier.transform().rotation(), Quaternion::identity()) << "still in the opening seconds";
    Run(0.2f);
    // Compared as an angle difference, so that a heading written a full turn away would still
    // count as equal.
    EXPECT_NEAR(Mathf::DeltaAngle(soldier.transform().eulerAngles().y, GetParam().heading), 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Aims, SoldierTurn,
                         testing::Values(TurnCase{"straight ahead", {30, 0, 0}, 90},
                                         TurnCase{"right behind", {20, 0, -20}, 101.25f},
                                         TurnCase{"left ahead", {20, 0, 20}, 78.75f}),
                         CaseLabel());

class Ammunition : public SquadFiring {
protected:
    struct Sample {
        float t;
        int count;
        bool warning;
    };
    // Aims from now on and records the bar after every step until it is empty (or limit passes).
    std::vector<Sample> AimUntilEmpty(Ammo& ammo, float limit) {
        AimAt({30, 0, 0});
        std::vector<Sample> out;
        // The limit ends the loop if the bar does not run out, so callers first assert that the
        // last sample is 0 before using its time.
        const double end = Time::timeAsDouble() + limit;
        while (Time::timeAsDouble() < end) {
            world.Step();
            out.push_back({Time::time(), ammo.bar->BulletCount(), ammo.warning->activeSelf()});
            if (out.back().count == 0) break;
        }
        return out;
    }
};

TEST_F(Ammunition, OneSoldierAtIndexZeroWithTwoMuzzlesDrawsFourBulletsASecondAndWarnsFromNineDown) {
    PlaceSoldier(squad, {0, 0, 0}, 0.5f);
    Ammo ammo = AmmoBar();  // after the soldier: its step sees the count of this step's shots
    world.Step();
    const float start = Time::time();
    auto s = AimUntilEmpty(ammo, 20);
    ASSERT_EQ(s.back().count, 0);
    float firstDraw = -1;
    for (size_t i = 0; i < s.size(); ++i) {
        // The first sample below the full 50 marks the first volley, which leaves the unknown
        // opening cooldown out of the spacing check.
        if (firstDraw < 0 && s[i].count < 50) firstDraw = s[i].t;
        // Two bullets go at a time, so the count passes from 10 to 8: at 10 the warning must still
        // be off and at 8 it must be on.
        EXPECT_EQ(s[i].warning, s[i].count <= 9) << "at " << s[i].count << " bullets";
        if (i > 0) {
            EXPECT_LE(s[i].count, s[i - 1].count) << "no refill while aiming";
        }
    }
    // 25 volleys of 2, half a second apart.
    EXPECT_NEAR(s.back().t - firstDraw, 12, 0.021f);
    // Twenty-five volleys have 24 gaps, and 24 x 0.5 s is 12 s. The wait before the first volley
    // can add up to a second, which gives the range from 12 to 13 and a little for the steps.
    const float lasted = s.back().t - start;
    EXPECT_GE(lasted, 12);
    EXPECT_LE(lasted, 13.05f) << "about 12.5 s, after a first cooldown of up to a second";
}

TEST_F(Ammunition, SoldiersAtIndicesOneAndTwoShootFreeButStopWhenTheBarIsEmpty) {
    SoldierAI& locked = PlaceSoldier(squad, {0, 0, -2});
    // Hidden but still a child, so it keeps index 0 and the two visible soldiers remain at 1 and
    // 2, where shooting takes nothing from the bar.
    locked.gameObject().SetActive(false);  // a locked hero's soldier, hidden at index 0
    PlaceSoldier(squad, {0, 0, 0});
    PlaceSoldier(squad, {0, 0, 2});
    Ammo ammo = AmmoBar();
    AimAt({30, 0, 0});
    Run(2);
    EXPECT_EQ(ammo.bar->BulletCount(), 50);
    // The pair fires four bullets a round, and a bullet lives 3 s, so more than four in the air
    // after 2 s shows a second round.
    EXPECT_GT(ActiveBullets(), 4);
    // These soldiers do not draw on the bar, so it is emptied by hand. They must still stop, which
    // shows that they look at the count even though they do not lower it.
    for (int i = 0; i < 50; ++i) ammo.bar->DecBulletCount();
    Run(3.1f);  // every bullet in flight has run out
    EXPECT_EQ(ActiveBullets(), 0);
    EXPECT_EQ(ammo.bar->BulletCount(), 0) << "aiming holds the refill";
}

TEST_F(Ammunition, LettingGoRefillsAnEmptyBarNoFasterThanTwentyBulletsASecond) {
    PlaceSoldier(squad, {0, 0, 0});
    Ammo ammo = AmmoBar();
    auto s = AimUntilEmpty(ammo, 20);
    ASSERT_EQ(s.back().count, 0);
    LetGo();
    // The step lets the control see the release and clear Fire, since aiming holds the refill
    // back.
    world.Step();
    const float released = Time::time();
    const float full = RunUntil([&] { return ammo.bar->BulletCount() == 50; }, 5);
    // Fifty bullets at 0.05 s each take 2.5 s at the fastest. With steps of 0.02 s a tick may wait
    // until 0.06 s, and 50 x 0.06 is 3 s, which sets the upper bound.
    EXPECT_GE(full - released, 2.5f - 0.021f);
    EXPECT_LE(full - released, 3.05f) << "one bullet at the first step after each 0.05 s tick";
    EXPECT_FALSE(ammo.warning->activeSelf());
    // One bullet is 1/50 of the bar, or 0.02, so the strip may be at most about one bullet short.
    EXPECT_NEAR(ammo.bar->Progress->transform().localScale().x, 1, 0.021f);
}

TEST_F(Ammunition, UnlimitedAmmunitionFillsTheBarTakesNothingAndEndsOnTime) {
    PlaceSoldier(squad, {0, 0, 0});
    Ammo ammo = AmmoBar();
    // Lowered to 20 first, so that the full 50 below can come from SetInfinite and not from a bar
    // that was never used.
    for (int i = 0; i < 30; ++i) ammo.bar->DecBulletCount();
    ammo.bar->SetInfinite(2);
    EXPECT_TRUE(ammo.infinite->activeSelf());
    EXPECT_EQ(ammo.bar->BulletCount(), 50);
    AimAt({30, 0, 0});
    Run(1.5f);
    EXPECT_EQ(ammo.bar->BulletCount(), 50);
    // This brings the time to 2.5 s, past the 2 s granted. The press is still held, so the soldier
    // draws again and no refill hides it.
    Run(1);
    EXPECT_FALSE(ammo.bar->Infinite);
    EXPECT_FALSE(ammo.infinite->activeSelf());
    EXPECT_LT(ammo.bar->BulletCount(), 50);
}

struct ShotFault {
    const char* label;
    const char* logged;
    // Gets both the prefab list and the marker, so that each case can break one of them. The cases
    // are lambdas without captures, which convert to this plain function pointer.
    void (*breakIt)(PrefabList&, Transform& shoot);
};
void PrintTo(const ShotFault& c, std::ostream* os) { *os << c.label; }

class SquadShotFaults : public SquadFiring, public testing::WithParamInterface<ShotFault> {};

TEST_P(SquadShotFaults, AreLoggedAndSkippedAndTheBulletTakenIsNotGivenBack) {
    SoldierAI& soldier = PlaceSoldier(squad, {0, 0, 0});
    Ammo ammo = AmmoBar();
    world.Step();
    GetParam().breakIt(*prefabs, *squad.shoot);
    // No press is made during this wait, so the cooldown runs out without a volley and the direct
    // call below is the first one.
    Run(1.1f);  // past the first cooldown
    soldier.PzFire();
    EXPECT_TRUE(Logged(Log::Level::Error, GetParam().logged));
    // 50 - 2 = 48: both muzzles took their bullet from the bar before the shot failed.
    EXPECT_EQ(ammo.bar->BulletCount(), 48);
    // Emptied so that the check after the second call sees that call's lines alone. An empty log
    // means the call stopped at the cooldown, before reaching the fault again.
    Log::ClearCapture();
    soldier.PzFire();
    EXPECT_TRUE(Log::Captured().empty()) << "the cooldown restarted anyway";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SquadShotFaults,
    testing::Values(ShotFault{"no bullet template", "prefab null",
                              [](PrefabList& p, Transform&) { p.Soldiers[0].Bullet = nullptr; }},
                    ShotFault{"no aim marker", "ShootPosition is null",
                              [](PrefabList&, Transform& shoot) { Destroy(shoot.gameObject()); }},
                    ShotFault{"no flash template", "",
                              [](PrefabList& p, Transform&) { p.FireFx = nullptr; }}),
    CaseLabel());

TEST_F(SquadFiring, TheSquadTakesNewSoldiersUpToThirtyTwo) {
    // Plain objects are enough, since the squad's size follows its children. With 31 of them the
    // next CreateSoldier reaches 32 and returns 0, and the one after returns 1 and adds nothing.
    for (int i = 0; i < 31; ++i) GameObject::Create("soldier", squad.soldiers);
    world.Step();
    EXPECT_EQ(squad.control->CreateSoldier(0), 0);
    EXPECT_EQ(squad.control->GetSoldierCount(), 32);
    EXPECT_EQ(squad.control->CreateSoldier(0), 1) << "the 33rd";
    EXPECT_TRUE(Logged(Log::Level::Info, "超出士兵数量"));
    EXPECT_EQ(squad.control->GetSoldierCount(), 32);
}

TEST_F(SquadFiring, ACivilianReachingASoldierJoinsTheSquadAsASoldierOfTypeZero) {
    // Moved away from both the soldier and the civilian, so that the recruit's position shows
    // which of the three places it was taken from.
    prefabs->Soldiers[0].Avatar->transform().SetPosition({-3, 0, 4});
    PlaceSoldier(squad, {0, 0, 0});
    world.Step();
    // Placed 0.4 from the soldier, close enough to reach it within the two steps that follow.
    GameObject& civilian = Instantiate(*prefabs->Peoples[0], {0, 0, 0.4f}, Quaternion::identity());
    Ref<GameObject> ref = &civilian;
    world.Step(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Logged(Log::Level::Info, "CreateSoldier-1"));
    ASSERT_EQ(squad.soldiers->childCount(), 2);
    GameObject& recruit = squad.soldiers->GetChild(1)->gameObject();
    EXPECT_EQ(recruit.name, "soldier(Clone)");
    EXPECT_EQ(recruit.transform().position(), Vector3(-3, 0, 4)) << "where its template stands";
    EXPECT_EQ(recruit.GetComponent<SoldierAI>()->RoleType, 0);
    EXPECT_NE(recruit.GetComponent<SoldierCollider>(), nullptr);
    EXPECT_EQ(GameUI::GetPeople(), 0) << "no people counter changes";
}

TEST_F(SquadFiring, AFullSquadStillTakesTheCivilianButNoSoldier) {
    PlaceSoldier(squad, {0, 0, 0});
    // With the soldier placed above this makes 32, so the squad is full before the civilian
    // arrives.
    for (int i = 0; i < 31; ++i) GameObject::Create("soldier", squad.soldiers);
    world.Step();
    GameObject& civilian = Instantiate(*prefabs->Peoples[0], {0, 0, 0.4f}, Quaternion::identity());
    Ref<GameObject> ref = &civilian;
    world.Step(2);
    // The civilian is removed even though no place was free; its removal does not depend on a
    // recruit being made.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Logged(Log::Level::Info, "超出士兵数量"));
    EXPECT_EQ(squad.soldiers->childCount(), 32);
}

TEST_F(SquadFiring, AMarkedFirePointIsHiddenOnTheFirstFrame) {
    SoldierAI& soldier = PlaceSoldier(squad, {0, 0, 0});
    // The right muzzle is left unmarked, so it shows that the component hides its own object and
    // not the whole soldier.
    soldier.LeftFirePoint->gameObject().AddComponent<SoldierHideFirePoint>();
    world.Step();
    EXPECT_FALSE(soldier.LeftFirePoint->gameObject().activeSelf());
    EXPECT_TRUE(soldier.RightFirePoint->gameObject().activeSelf());
}

TEST_F(SquadFiring, TheFlashHolderWithoutATemplateLogsPrefabNull) {
    // Cleared before the holder is created, because the holder looks for the template when it
    // preloads on its first step.
    prefabs->FireFx = nullptr;
    Holder("Fires").AddComponent<SoldierFires>();
    world.Step();
    EXPECT_TRUE(Logged(Log::Level::Error, "prefab null"));
}

}  // namespace
