// The Defence scene as the stage's behaviours find it: the real file loaded into a test world, checked
// for what the behaviours look up by child path, name, tag and registry, beyond what loading checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Resources.h"
#include "Platform/Input/Input.h"
#include "Platform/Particles/ParticleSystem.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextRasterizer.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/BattlePoolDespawn.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullet.h"
#include "Scripts/Game/Battle/Bullet/SoldierBulletBombs.h"
#include "Scripts/Game/Battle/Bullet/SoldierBulletCollider.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/People/CreatePoint.h"
#include "Scripts/Game/Battle/PlayerControl.h"
#include "Scripts/Game/Battle/Soldier/SoldierAI.h"
#include "Scripts/Game/Battle/Soldier/SoldierCollider.h"
#include "Scripts/Game/Battle/Soldier/SoldierFireFx.h"
#include "Scripts/Game/Battle/Soldier/SoldierFires.h"
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/FireProgress.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/Game/UI/HpBarUI.h"

namespace {

// Matches anywhere in the string and minds case, so "zombie" is not found in "Zombie".
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Takes the first match in the order of the world's roots, inactive objects included, or null when
// there is none. With several of a kind the others go unseen.
template <class T>
T* FindComponent() {
    for (GameObject* root : World::Current().RootObjects())
        if (T* c = root->GetComponentInChildren<T>(true)) return c;
    return nullptr;
}

// A trigger volume on the object itself: contacts go by the name of the collider's object.
bool HasOwnTrigger(const GameObject& obj) {
    // Colliders on children are not looked at; one trigger among several colliders on the object
    // is enough.
    for (Collider* c : obj.GetComponents<Collider>())
        if (c->isTrigger) return true;
    return false;
}

// Gives a test the loaded scene before any frame is stepped, so the checks see it as it stands
// before play. A failed ASSERT ends SetUp() and gtest then skips the test body, so tests can use
// registry and ui without a null check.
class DefenceScene : public testing::Test {
protected:
    void SetUp() override {
        // The order matters: leftovers of an earlier test go first, the old assets path is kept
        // before it is replaced, and path, screen size and engine modules are in place before the
        // scene loads.
        ResetStatics();
        // A fixed seed makes the draws from Random repeat from run to run, which the played stages
        // below depend on.
        Random::InitState(7);
        previous = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Screen::SetSize(1280, 720);
        EngineModules::InstallAll(world);
        ASSERT_TRUE(SceneManager::LoadNow(world, "Defence")) << "the scene loads";
        registry = PrefabList::Inst.get();
        ASSERT_NE(registry, nullptr);
        ui = FindComponent<GameUI>();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        // gtest calls TearDown() even after a failed SetUp(), so the process-wide settings are put
        // back in that case too.
        ResetStatics();
        Application::SetAssetsPath(previous);
        Screen::SetSize(1280, 720);
    }

    // These values are static and outlive the world, so they are cleared before and after a test.
    // A time scale left at 0 by a finished stage would freeze the next one.
    static void ResetStatics() {
        BattlePool::Clear();
        Time::SetTimeScale(1);
        Input::Reset();
        GameUI::KillCoin = 0;
        GameUI::RescuePeople = 0;
        GameUI::Win = false;
    }

    // The registry's zombie sets, ordinary first.
    std::vector<std::vector<Ref<GameObject>>*> ZombieSets() {
        // Pointers into the registry, so nothing is copied. The order from ordinary zombies to the
        // last boss set is what lets the strength test compare neighbours.
        return {&registry->Zombies, &registry->Boss1, &registry->Boss2, &registry->Boss3};
    }

    std::filesystem::path previous;
    TestWorld world;
    // Neither pointer owns anything: both objects belong to the loaded world.
    PrefabList* registry = nullptr;
    GameUI* ui = nullptr;
};

// ---- the controller's child paths ----

enum class Part { Any, Button, Text };

// path is a borrowed pointer, so the text behind it has to outlive the test cases. hiddenAtStart =
// false means only that the state goes unchecked, not that the part must be visible.
struct UiPath {
    const char* path;
    Part part;
    bool hiddenAtStart;
};

void PrintTo(const UiPath& c, std::ostream* os) { *os << c.path; }

// Builds 18 fixed paths and 15 for each of the five heroes, 93 cases in all. It works from names
// alone and needs no loaded scene.
std::vector<UiPath> ControllerPaths() {
    std::vector<UiPath> out = {
        {"Main/btnPause", Part::Button, false},
        {"Main/money/Text", Part::Text, false},
        {"Main/people/Text", Part::Text, false},
        {"Main/Mission/Amounttxt", Part::Text, false},
        {"Main/NoMoney", Part::Any, true},
        {"Main/NoPeople", Part::Any, true},
        {"GameWin", Part::Any, true},
        {"GameWin/Coin", Part::Text, false},
        {"GameWin/PeopleCoin", Part::Text, false},
        {"GameWin/btnAgain", Part::Button, false},
        {"Gameover", Part::Any, true},
        {"Gameover/btnAgain", Part::Button, false},
        {"Pause", Part::Any, true},
        {"Pause/btnContinue", Part::Button, false},
        {"Pause/btnRestart", Part::Button, false},
        {"Pause/btnLanguage", Part::Button, false},
        {"Pause/btnLanguage/English", Part::Text, false},
        {"Pause/btnLanguage/Chinese", Part::Text, false},
    };
    // Static because out keeps only c_str() pointers, which would dangle after the return if this
    // were an ordinary local. The list is filled once and not changed afterwards, so the pointers
    // stay valid.
    static const std::vector<std::string> heroes = [] {
        std::vector<std::string> paths;
        for (int i = 0; i < 5; ++i) {
            const std::string head = "Main/Player_BG/player" + std::to_string(i);
            const std::string panel = "Main/Players/Player" + std::to_string(i);
            for (const std::string& p :
                 {head, head + "/lock", head + "/tip", panel, panel + "/btnClose", panel + "/btnUpgrand",
                  panel + "/Alllock", panel + "/Alllock/btnUnlock", panel + "/Alllock/PeopleNum",
                  panel + "/Leveltxt", panel + "/Moneytxt", panel + "/jineng/jineng1/lock",
                  panel + "/jineng/jineng1/Leveltxt (1)", panel + "/jineng/jineng2/lock",
                  panel + "/jineng/jineng2/Leveltxt (2)"})
                paths.push_back(p);
        }
        return paths;
    }();
    for (const std::string& p : heroes) {
        // The comparison minds case: the head Main/Player_BG/player3 ends in player3 and is a
        // button, while the panel Main/Players/Player3 does not match. Buttons inside a panel are
        // caught by /btn.
        const bool button = p.ends_with("player0") || p.ends_with("player1") || p.ends_with("player2") ||
                            p.ends_with("player3") || p.ends_with("player4") || Contains(p, "/btn");
        // The badge texts end in Leveltxt (1) or Leveltxt (2), so they do not match here and are
        // checked only for being there.
        const bool text = p.ends_with("PeopleNum") || p.ends_with("Leveltxt") || p.ends_with("Moneytxt");
        // Only the panel itself has exactly this length below Players/; its children are longer
        // and the heads lie under Player_BG. This holds as long as hero numbers have one digit.
        const bool panel = p.size() == std::string("Main/Players/Player0").size() && Contains(p, "Players/");
        out.push_back({p.c_str(), button ? Part::Button : text ? Part::Text : Part::Any, panel});
    }
    return out;
}

class DefenceControllerPath : public DefenceScene, public testing::WithParamInterface<UiPath> {};

TEST_P(DefenceControllerPath, LiesBelowTheStageController) {
    const UiPath& c = GetParam();
    // The path is resolved from the controller's own transform, so the same names elsewhere in the
    // scene do not count.
    Transform* t = ui->transform().Find(c.path);
    ASSERT_NE(t, nullptr) << c.path;
    if (c.part == Part::Button) {
        EXPECT_NE(t->gameObject().GetComponent<Button>(), nullptr) << "a button";
    }
    if (c.part == Part::Text) {
        EXPECT_NE(t->gameObject().GetComponent<Text>(), nullptr) << "a text label";
    }
    if (c.hiddenAtStart) {
        EXPECT_FALSE(t->gameObject().activeSelf()) << "hidden at start";
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, DefenceControllerPath, testing::ValuesIn(ControllerPaths()),
                         [](const testing::TestParamInfo<UiPath>& info) {
                             // gtest wants unique case names made of letters, digits and
                             // underscores: Main/btnPause becomes Main_btnPause, and Leveltxt (1)
                             // ends as Leveltxt__1_. The cast keeps isalnum defined for characters
                             // with a negative value.
                             std::string name = info.param.path;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(DefenceScene, TheAmmunitionBarShowsItsFillWarningAndUnlimitedMode) {
    FireProgress* bar = FindComponent<FireProgress>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->transform().IsChildOf(ui->transform()));
    ASSERT_NE(bar->Progress.get(), nullptr);
    ASSERT_NE(bar->Warning.get(), nullptr);
    ASSERT_NE(bar->InfiniteUI.get(), nullptr);
    // the fill shrinks towards its left end as its horizontal scale falls
    EXPECT_FLOAT_EQ(bar->Progress->rectTransform().pivot.x, 0);
    EXPECT_FALSE(bar->InfiniteUI->activeSelf());
}

// ---- the squad ----

TEST_F(DefenceScene, TheSquadControllerHoldsTheAimMarkerAndTheFiveHeroes) {
    PlayerControl* control = FindComponent<PlayerControl>();
    ASSERT_NE(control, nullptr);
    Transform* shoot = control->transform().Find("Shoot");
    Transform* squad = control->transform().Find("Soldiers");
    ASSERT_NE(shoot, nullptr);
    ASSERT_NE(squad, nullptr);
    EXPECT_FALSE(shoot->gameObject().GetComponentsInChildren<Renderer>(true).empty()) << "a visible marker";
    // GameUI and the squad controller must mean the same container, or the two would work on
    // different heroes.
    EXPECT_EQ(ui->Soldiers.get(), &squad->gameObject()) << "the controller's squad container";
    ASSERT_EQ(squad->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        // Place in the container, name and RoleType must agree, since the roster goes by the name
        // and the registry is asked by type number.
        GameObject& hero = squad->GetChild(i)->gameObject();
        EXPECT_EQ(hero.name, "soldier" + std::to_string(i));
        SoldierAI* ai = hero.GetComponent<SoldierAI>();
        ASSERT_NE(ai, nullptr) << hero.name;
        EXPECT_EQ(ai->RoleType, i);
        EXPECT_NE(hero.GetComponent<SoldierCollider>(), nullptr) << hero.name << " rescues civilians";
        EXPECT_TRUE(HasOwnTrigger(hero)) << hero.name;
        EXPECT_LT(hero.transform().position().x, 20) << hero.name << " stands behind the aim line";
        // The zombies are born at larger x, so this is the side the heroes have to look to. The
        // tolerance allows for rounding in the rotation.
        EXPECT_NEAR(hero.transform().forward().x, 1, 1e-3) << hero.name << " faces +x";
    }
}

// ---- the registry ----

TEST_F(DefenceScene, TheRegistryHoldsASetOfTemplatesForEverySoldierType) {
    ASSERT_EQ(registry->Soldiers.size(), 5u);
    std::set<EffectType> effects;
    for (int i = 0; i < 5; ++i) {
        GameObject* avatar = registry->Avatar(i);
        GameObject* bullet = registry->Bullet(i);
        GameObject* boom = registry->BulletBoom(i);
        // ASSERT and not EXPECT, because the lines below dereference all three.
        ASSERT_TRUE(avatar && bullet && boom) << "soldier type " << i;
        EXPECT_TRUE(Contains(avatar->name, "soldier")) << "zombies end the stage by this name";
        EXPECT_TRUE(HasOwnTrigger(*avatar)) << avatar->name;
        SoldierAI* ai = avatar->GetComponent<SoldierAI>();
        ASSERT_NE(ai, nullptr);
        // One muzzle is enough, so either reference may be null. One that is set must lie below
        // the avatar, or it would not move with the figure.
        EXPECT_TRUE(ai->LeftFirePoint || ai->RightFirePoint) << avatar->name << " has a muzzle";
        for (const Ref<Transform>& muzzle : {ai->LeftFirePoint, ai->RightFirePoint}) {
            if (muzzle) {
                EXPECT_TRUE(muzzle->IsChildOf(avatar->transform())) << avatar->name;
            }
        }
        SoldierBullet* shot = bullet->GetComponent<SoldierBullet>();
        ASSERT_NE(shot, nullptr) << bullet->name;
        EXPECT_NE(bullet->GetComponent<SoldierBulletCollider>(), nullptr) << bullet->name;
        EXPECT_TRUE(HasOwnTrigger(*bullet)) << bullet->name;
        // Zombies and civilians carry a Rigidbody, so a bullet meets them without one of its own.
        // With a body, two bullets would also count as touching.
        EXPECT_EQ(bullet->GetComponent<Rigidbody>(), nullptr)
            << bullet->name << " would pair with every other bullet";
        EXPECT_FALSE(Contains(bullet->name, "zombie") || Contains(bullet->name, "people") ||
                     Contains(bullet->name, "soldier"))
            << "a bullet's name starts no contact";
        // Collected over all five types: the two special effects must occur somewhere, no matter
        // at which type.
        effects.insert(shot->Effect);
        BattlePoolDespawn* back = boom->GetComponent<BattlePoolDespawn>();
        ASSERT_NE(back, nullptr) << boom->name << " goes back to its pool";
        EXPECT_LE(back->ShowTime, 1.0f) << boom->name;
    }
    EXPECT_TRUE(effects.count(EffectType::Flash)) << "a chain lightning";
    EXPECT_TRUE(effects.count(EffectType::Trace)) << "a homing shot";
}

TEST_F(DefenceScene, TheRegistryHoldsEveryEffectAndEachEndsTheWayItIsSpawned) {
    // Effects end in two ways that must not be mixed up. A pooled one needs BattlePoolDespawn to
    // hand it back, an instantiated one needs its particle system to destroy it; without that,
    // finished effects would pile up in the scene.
    ASSERT_NE(registry->FireFx.get(), nullptr);
    EXPECT_NE(registry->FireFx->GetComponent<SoldierFireFx>(), nullptr);
    // pooled: handed back after a short while
    for (GameObject* fx : {registry->ZombieDeadFx.get(), registry->PeopleDeadFx.get()}) {
        ASSERT_NE(fx, nullptr);
        BattlePoolDespawn* back = fx->GetComponent<BattlePoolDespawn>();
        ASSERT_NE(back, nullptr) << fx->name;
        EXPECT_LE(back->ShowTime, 2.0f) << fx->name;
    }
    // instantiated: each ends itself
    for (GameObject* fx : {registry->CoinFx.get(), registry->PeopleTakeFx.get()}) {
        ASSERT_NE(fx, nullptr);
        ParticleSystem* ps = fx->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr) << fx->name;
        EXPECT_EQ(ps->endAction, ParticleEndAction::Destroy) << fx->name;
        // A looping system does not come to an end by itself, so its end action would not run and
        // the object would stay.
        EXPECT_FALSE(ps->looping) << fx->name;
    }
}

TEST_F(DefenceScene, EveryZombieCarriesItsNameTagBodyAndHealthBar) {
    int count = 0;
    for (auto* set : ZombieSets()) {
        EXPECT_FALSE(set->empty());
        for (const Ref<GameObject>& z : *set) {
            ASSERT_NE(z.get(), nullptr);
            ++count;
            EXPECT_TRUE(Contains(z->name, "zombie")) << z->name << ": bullets strike by this name";
            // The words exclude each other: a name holding two of them would pass for two kinds at
            // a contact.
            EXPECT_FALSE(Contains(z->name, "people") || Contains(z->name, "soldier")) << z->name;
            EXPECT_EQ(z->tag(), "Zombie") << z->name;
            EXPECT_NE(z->GetComponent<ZombieAI>(), nullptr) << z->name;
            EXPECT_NE(z->GetComponent<Rigidbody>(), nullptr) << z->name;
            EXPECT_TRUE(HasOwnTrigger(*z)) << z->name;
            Transform* bar = z->transform().Find("HpBar");
            ASSERT_NE(bar, nullptr) << z->name;
            EXPECT_NE(bar->gameObject().GetComponent<HpBarUI>(), nullptr) << z->name;
            Transform* strip = bar->Find("Bar");
            ASSERT_NE(strip, nullptr) << z->name;
            SpriteRenderer* sprite = strip->gameObject().GetComponent<SpriteRenderer>();
            ASSERT_NE(sprite, nullptr) << z->name;
            // a dark strip behind it shows what was lost
            int behind = 0;
            // A lower sortingOrder is drawn first and so lies behind; the strip itself is left out
            // by comparing pointers.
            for (SpriteRenderer* s : bar->gameObject().GetComponentsInChildren<SpriteRenderer>(true))
                if (s != sprite && s->sortingOrder < sprite->sortingOrder) ++behind;
            EXPECT_GT(behind, 0) << z->name;
        }
    }
    EXPECT_GE(registry->Zombies.size(), 3u) << "several looks";
    // Three ordinary zombies and one in each of the three boss sets make 6, so this asks for at
    // least one template more.
    EXPECT_GT(count, 6);
}

TEST_F(DefenceScene, EachBossSetIsBiggerAndTougherThanTheOneBefore) {
    struct Span {
        // Minimums start very high and maximums at 0, so the first zombie of a set replaces both.
        // That no set is empty is checked in the test above.
        float minHp = 1e9f, maxHp = 0, minHeight = 1e9f, maxHeight = 0;
        int minCoin = 1 << 30, maxCoin = 0;
    };
    std::vector<Span> spans;
    for (auto* set : ZombieSets()) {
        Span s;
        for (const Ref<GameObject>& z : *set) {
            ZombieAI* ai = z->GetComponent<ZombieAI>();
            ASSERT_NE(ai, nullptr);
            // the bar floats over the head: its height tells the figure's
            const float h = z->transform().Find("HpBar")->localPosition().y;
            s.minHp = std::min(s.minHp, ai->Hp);
            s.maxHp = std::max(s.maxHp, ai->Hp);
            s.minCoin = std::min(s.minCoin, ai->Coin);
            s.maxCoin = std::max(s.maxCoin, ai->Coin);
            s.minHeight = std::min(s.minHeight, h);
            s.maxHeight = std::max(s.maxHeight, h);
        }
        spans.push_back(s);
    }
    for (size_t i = 1; i < spans.size(); ++i) {
        // Compares the weakest of this set with the strongest of the one before, so the ranges may
        // not even touch: if ordinary zombies went up to 30 Hp, each template in Boss1 would need
        // more than 30.
        EXPECT_GT(spans[i].minHp, spans[i - 1].maxHp) << "set " << i;
        EXPECT_GT(spans[i].minCoin, spans[i - 1].maxCoin) << "set " << i;
        EXPECT_GT(spans[i].minHeight, spans[i - 1].maxHeight) << "set " << i;
    }
}

TEST_F(DefenceScene, CiviliansAreNamedAndTaggedForEveryoneWhoMeetsThem) {
    // An empty list would let the loop below pass without a single check.
    ASSERT_FALSE(registry->Peoples.empty());
    for (const Ref<GameObject>& p : registry->Peoples) {
        ASSERT_NE(p.get(), nullptr);
        EXPECT_TRUE(Contains(p->name, "people")) << p->name;
        EXPECT_FALSE(Contains(p->name, "zombie") || Contains(p->name, "soldier")) << p->name;
        EXPECT_EQ(p->tag(), "People") << p->name;
        EXPECT_TRUE(HasOwnTrigger(*p)) << p->name;
        // moved by its behaviour: the body makes it count as moving for the standing soldiers' volumes
        EXPECT_NE(p->GetComponent<Rigidbody>(), nullptr) << p->name;
    }
}

// ---- spawners, holders, camera and ground ----

TEST_F(DefenceScene, ZombiesAreBornAtTheFarEndAndCiviliansAtRescuePointsTheSpawnerKnows) {
    ZombieCreate* zombies = FindComponent<ZombieCreate>();
    ASSERT_NE(zombies, nullptr);
    Transform* born = zombies->transform().Find("Born");
    ASSERT_NE(born, nullptr);
    EXPECT_NE(zombies->transform().Find("Zombies"), nullptr);
    EXPECT_NE(zombies->transform().Find("DeadFxs"), nullptr);
    // localScale.x counts as half the width: a centre at 50 with a scale of 8 gives an area from
    // 42 to 58, inside the allowed 40 to 62.
    EXPECT_GE(born->position().x - born->localScale().x, 40) << "near the far end of the field";
    EXPECT_LE(born->position().x + born->localScale().x, 62);

    CreatePeoples* peoples = FindComponent<CreatePeoples>();
    ASSERT_NE(peoples, nullptr);
    EXPECT_NE(peoples->transform().Find("Born"), nullptr);
    EXPECT_NE(peoples->transform().Find("DeadFxs"), nullptr);
    // rescue points register on their first frame, which must come after the spawner's
    const std::vector<GameObject*> roots = World::Current().RootObjects();
    // Climbs to the topmost parent and returns its place among the scene's roots, which stands
    // here for the order in which objects get their first frame.
    auto rootIndex = [&](const GameObject& obj) {
        const Transform* t = &obj.transform();
        while (t->parent()) t = t->parent();
        return std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin();
    };
    std::vector<CreatePoint*> points;
    for (GameObject* root : roots)
        for (CreatePoint* p : root->GetComponentsInChildren<CreatePoint>(true)) points.push_back(p);
    EXPECT_GE(points.size(), 2u);
    for (CreatePoint* p : points) {
        // Strictly greater, so a rescue point placed under the spawner's own root fails as well.
        EXPECT_GT(rootIndex(p->gameObject()), rootIndex(peoples->gameObject())) << p->gameObject().name;
        EXPECT_GE(p->transform().position().x, 20) << "on the battlefield";
    }
}

TEST_F(DefenceScene, ThePoolHoldersAreInTheScene) {
    EXPECT_NE(FindComponent<SoldierBullets>(), nullptr);
    EXPECT_NE(FindComponent<SoldierBulletBombs>(), nullptr);
    EXPECT_NE(FindComponent<SoldierFires>(), nullptr);
}

struct ScreenShape {
    int width, height;
};

void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class DefenceView : public DefenceScene, public testing::WithParamInterface<ScreenShape> {};

// The squad, the zombies' birth area and the rescue points all stand inside the picture, clear of the
// top and bottom bars of the heads-up display.
TEST_P(DefenceView, TheWholeFieldIsInThePicture) {
    // The size changes after loading, so the camera has to follow the current screen and not the
    // size it was loaded with. TearDown() sets 1280x720 again.
    Screen::SetSize(GetParam().width, GetParam().height);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    std::vector<std::pair<std::string, Vector3>> points;
    for (Transform* hero : ui->Soldiers->transform().children()) {
        points.push_back({hero->gameObject().name + " feet", hero->position()});
        points.push_back({hero->gameObject().name + " head", hero->position() + Vector3(0, 2.6f, 0)});
    }
    Transform* born = FindComponent<ZombieCreate>()->transform().Find("Born");
    // The four corners of the birth area, again with localScale as half the extent on each axis.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            points.push_back({"birth corner", born->position() + Vector3(sx * born->localScale().x, 0,
                                                                         sz * born->localScale().z)});
    for (GameObject* root : World::Current().RootObjects())
        for (CreatePoint* p : root->GetComponentsInChildren<CreatePoint>(true))
            points.push_back({"rescue point " + p->gameObject().name, p->transform().position()});
    const float w = float(GetParam().width), h = float(GetParam().height);
    for (const auto& [name, at] : points) {
        Vector3 s = cam->WorldToScreenPoint(at);
        // A point behind the camera can still project onto plausible x and y values, so its depth
        // is checked as well.
        EXPECT_GT(s.z, 0) << name;
        // On 1280x720 the limits are 25.6 to 1254.4 for x and 115.2 to 619.2 for y. The low end of
        // y belongs to the hero heads, the high end to the counters.
        EXPECT_GT(s.x, 0.02f * w) << name;
        EXPECT_LT(s.x, 0.98f * w) << name;
        EXPECT_GT(s.y, 0.16f * h) << name << " clears the hero heads";
        EXPECT_LT(s.y, 0.86f * h) << name << " clears the counters";
    }
    // the pointer's ray meets the ground wherever the field shows
    for (Vector2 f : {Vector2(0.5f, 0.5f), Vector2(0.8f, 0.7f), Vector2(0.3f, 0.3f), Vector2(0.95f, 0.2f)}) {
        // f is a fraction of the screen: (0.8, 0.7) on 1280x720 is the pixel (1024, 504). The
        // ground must be hit within 100 units.
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(cam->ScreenPointToRay(Vector2(f.x * w, f.y * h)), hit, 100))
            << f.x << "," << f.y;
    }
}

// Every label of the heads-up display and the panels, in both languages, inside its box at a readable size.
TEST_P(DefenceView, EveryLabelFitsItsBoxInBothLanguages) {
    // Without a font nothing can be measured, so the test reports itself as skipped instead of
    // passing.
    if (!TextRasterizer::Instance().available()) GTEST_SKIP() << "no font on this machine";
    Screen::SetSize(GetParam().width, GetParam().height);
    const std::vector<Text*> texts = ui->gameObject().GetComponentsInChildren<Text>(true);
    ASSERT_GE(texts.size(), 40u);
    for (const int language : {Language::Chinese, Language::English}) {
        PlayerPrefs::SetInt("language", language);
        for (Text* t : texts) {
            const Rect box = t->GetComponent<RectTransform>()->screenRect();
            // The style is worked out for this screen's scale factor, and only this copy receives
            // the translation. t->text stays as written, so the second language starts from the
            // same source text. A label without a Language component is measured as it stands.
            TextStyle style = t->StyleAt(t->GetComponent<RectTransform>()->scaleFactor(), box);
            if (const Language* l = t->GetComponent<Language>())
                style.text = Language::GetStr(t->text, l->AllMatch);
            const Vector2 size = TextRasterizer::Instance().Measure(style);
            SCOPED_TRACE(t->transform().Path() + " \"" + style.text + "\" in " + std::to_string(language));
            EXPECT_GE(float(style.pixelSize), 14.0f);
            // One pixel of slack allows for rounding between the measured text and the box.
            EXPECT_LE(size.x, box.width + 1);
            EXPECT_LE(size.y, box.height + 1) << "wrapped onto more lines than the box holds";
        }
    }
}

// Six runs in all: both DefenceView tests on a 16:9, a 4:3 and a long 19.5:9 screen.
INSTANTIATE_TEST_SUITE_P(Screens, DefenceView,
                         testing::Values(ScreenShape{1280, 720}, ScreenShape{1024, 768},
                                         ScreenShape{2340, 1080}),
                         [](const testing::TestParamInfo<ScreenShape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// ---- the stage played: the real scene stepped in 1/60 s frames, from a fresh save at level 1 ----

class DefenceBattle : public DefenceScene {
protected:
    bool Shown(const char* path) const {
        // A missing path counts as not shown. activeInHierarchy() also asks for active parents,
        // unlike the activeSelf() used in the path checks.
        Transform* t = ui->transform().Find(path);
        return t && t->gameObject().activeInHierarchy();
    }
    bool Over() const { return Shown("GameWin") || Shown("Gameover"); }

    // Steps frames until the stage ends or `seconds` of frames have passed; feed(t) runs before each.
    template <class Feed>
    double PlayUntilOver(double seconds, Feed feed) {
        // The end is tested before each frame, so the result is the time stepped until a panel
        // appeared, or about `seconds` if none did. feed comes before Step() so that its input is
        // there for that very frame.
        double t = 0;
        for (; t < seconds && !Over(); t += world.frame) {
            feed(t);
            world.Step();
        }
        return t;
    }

    // A new list of the holder's children at this moment; the pointers are good only while those
    // zombies exist.
    std::vector<GameObject*> Zombies() const {
        std::vector<GameObject*> out;
        for (Transform* z : FindComponent<ZombieCreate>()->GetZombies()->children())
            out.push_back(&z->gameObject());
        return out;
    }
};

// The player holds the pointer on the zombies' way in, sweeping it across their approach, and lets go
// now and then for the ammunition to refill: the first stage is won.
TEST_F(DefenceBattle, APointerHeldOnTheZombiesWayWinsTheFirstStage) {
    // The first stage asks for 20 kills; another level in the store would change the length of the
    // fight.
    ASSERT_EQ(GameUI::GetLevel(), 1);
    Camera* cam = Camera::main();
    // Fourteen ground points turned into pixels: x at 21 and 24, each with z from -7 to 5 in steps
    // of 2. Both lines lie just in front of the heroes, who stand at x below 20.
    std::vector<Vector2> sweep;
    for (float x : {21.0f, 24.0f})
        for (float z = -7; z <= 5; z += 2) {
            const Vector3 s = cam->WorldToScreenPoint({x, 0, z});
            sweep.push_back({s.x, s.y});
        }
    const double over = PlayUntilOver(150, [&](double t) {
        // After 2 s the pattern repeats every 12 s: the button is down from 2 to 11, up until 14,
        // then down again.
        const bool holding = t > 2 && std::fmod(t - 2, 12.0) < 9.0;  // 9 s of fire, 3 s to refill
        // Moves on to the next point every quarter second and wraps after 14 of them, so a whole
        // sweep takes 3.5 s.
        Input::SetMousePosition(sweep[size_t(t / 0.25) % sweep.size()]);
        Input::SetMouseButton(0, holding);
    });
    ASSERT_TRUE(Over()) << "still running after " << over << " s";
    EXPECT_TRUE(Shown("GameWin"));
    EXPECT_FALSE(Shown("Gameover"));
    EXPECT_TRUE(GameUI::Win);
    // Several zombies can fall in one frame, so the count may end below zero and a test for
    // equality would be too strict.
    EXPECT_LE(GameUI::GetKill(), 0);
    EXPECT_GE(GameUI::KillCoin, 20) << "every kill pays at least a coin";
    // The save starts without coins and nothing is bought, so 20 kills at one coin each would give
    // KillCoin 20 and a balance of 40.
    EXPECT_EQ(GameUI::GetCoin(), 2 * GameUI::KillCoin) << "paid as earned and once more at the win";
    EXPECT_EQ(ui->transform().Find("GameWin/Coin")->gameObject().GetComponent<Text>()->text,
              std::to_string(GameUI::KillCoin));
    EXPECT_EQ(Time::timeScale(), 0);
}

// Nobody fires: the stage is lost the moment the first zombie reaches a soldier who stands in the field.
TEST_F(DefenceBattle, ASquadLeftWithoutFireLosesWhenTheFirstZombieArrives) {
    const double over = PlayUntilOver(120, [](double) {});
    ASSERT_TRUE(Shown("Gameover")) << "no loss within " << over << " s";
    EXPECT_FALSE(Shown("GameWin"));
    // the fastest zombie needs over twenty seconds from the birth area's near edge to the squad
    EXPECT_GT(over, 20);
    // All 20 kills are still to be done, and no coins were paid, so the squad really did not fire
    // a deadly shot.
    EXPECT_EQ(GameUI::GetKill(), 20);
    EXPECT_EQ(GameUI::GetCoin(), 0);
    float nearest = 1e9f;
    for (Transform* s : ui->Soldiers->transform().children()) {
        // Heroes still locked are hidden and do not stand in the field, so their distance must not
        // count.
        if (!s->gameObject().activeInHierarchy()) continue;
        for (GameObject* z : Zombies()) {
            const Vector3 d = z->transform().position() - s->position();
            // Measured on the ground only, so a difference in height between the two figures does
            // not matter.
            nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
        }
    }
    EXPECT_LT(nearest, 2.0f) << "a zombie stands at a soldier when the stage ends";
    // frozen: nothing moves any more
    const Vector3 before = Zombies().front()->transform().position();
    // Thirty frames are half a second at 1/60 s. With the time scale at 0 the positions must be
    // equal, not merely close.
    world.Step(30);
    EXPECT_EQ(Zombies().front()->transform().position(), before);
}

// ---- sounds and texts ----

void CollectSources(GameObject& obj, std::vector<AudioSource*>& out) {
    // Sources on inactive children are taken along, since they can play once their object is
    // switched on.
    for (AudioSource* s : obj.GetComponentsInChildren<AudioSource>(true)) out.push_back(s);
}

TEST_F(DefenceScene, EverySoundTheSceneAndItsTemplatesPlayExists) {
    std::vector<AudioSource*> sources;
    for (GameObject* root : World::Current().RootObjects()) CollectSources(*root, sources);
    // The registry's templates are gathered separately from the scene's own objects, so that
    // sounds heard only from spawned copies are checked too.
    std::vector<GameObject*> templates = {registry->FireFx.get(), registry->ZombieDeadFx.get(),
                                          registry->CoinFx.get(), registry->PeopleDeadFx.get(),
                                          registry->PeopleTakeFx.get()};
    for (int i = 0; i < 5; ++i)
        for (GameObject* t : {registry->Avatar(i), registry->Bullet(i), registry->BulletBoom(i)})
            templates.push_back(t);
    for (auto* set : ZombieSets())
        for (const Ref<GameObject>& z : *set) templates.push_back(z.get());
    for (const Ref<GameObject>& p : registry->Peoples) templates.push_back(p.get());
    // Empty entries are passed over here; the registry tests above are the ones that report them.
    for (GameObject* t : templates)
        if (t) CollectSources(*t, sources);
    // The set drops repeats, so a clip shared by many sources is looked up once and the size at
    // the end counts different sounds.
    std::set<std::string> clips;
    for (AudioSource* s : sources) {
        EXPECT_FALSE(s->clipPath().empty()) << s->gameObject().name;
        clips.insert(s->clipPath());
    }
    // Clip paths are stored without an extension, so a clip counts as present when either a .wav
    // or an .ogg is found for it.
    for (const std::string& clip : clips)
        EXPECT_TRUE(Resources::Locate(clip, {".wav", ".ogg"}).has_value()) << clip;
    EXPECT_TRUE(clips.count("sounds/campaign/defence_ambience")) << "the street's ambience";
    EXPECT_GE(clips.size(), 10u);
}

TEST_F(DefenceScene, EveryTranslatedLabelReadsAWholeEntryOfTheTable) {
    int labels = 0;
    for (Language* lang : ui->gameObject().GetComponentsInChildren<Language>(true)) {
        Text* text = lang->gameObject().GetComponent<Text>();
        ASSERT_NE(text, nullptr) << lang->gameObject().name;
        EXPECT_TRUE(lang->AllMatch) << text->text;
        // FindLanguage() wants these as arguments, but the test does not read them; only the
        // returned result counts.
        const std::vector<std::string>* translations = nullptr;
        const std::string* english = nullptr;
        int begin = 0, end = 0;
        EXPECT_TRUE(Language::FindLanguage(text->text, true, translations, english, begin, end))
            << text->text;
        ++labels;
    }
    // Without a minimum, an interface that had lost its Language components would pass the loop
    // unchecked.
    EXPECT_GT(labels, 20);
}

}  // namespace
