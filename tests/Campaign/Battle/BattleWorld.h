#pragma once
// A small Defence battlefield built in code: a world with the engine modules and one physics step per
// frame, templates under an inactive holder (as loaded templates are), the registry, the squad with
// its controller, the stage controller (never awake: only its squad container and Inst are set), the
// zombie and civilian spawners and the ammunition bar. Every static the battle touches is reset
// before and after each test.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Campaign/CampaignState.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/BattlePoolDespawn.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullet.h"
#include "Scripts/Game/Battle/Bullet/SoldierBulletBombs.h"
#include "Scripts/Game/Battle/Bullet/SoldierBulletCollider.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/People/CreatePoint.h"
#include "Scripts/Game/Battle/People/PeopleAI.h"
#include "Scripts/Game/Battle/PlayerControl.h"
#include "Scripts/Game/Battle/Soldier/SoldierAI.h"
#include "Scripts/Game/Battle/Soldier/SoldierCollider.h"
#include "Scripts/Game/Battle/Soldier/SoldierFireFx.h"
#include "Scripts/Game/Battle/Soldier/SoldierFires.h"
#include "Scripts/Game/Battle/Soldier/SoldierHideFirePoint.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCollider.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/Battle/Zombie/ZombiesBorn.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/FireProgress.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/Game/UI/HpBarUI.h"

// Names table cases after their label: "a zombie-named prop" → "AZombieNamedProp".
struct CaseLabel {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        std::string out;
        bool upper = true;
        for (const char* c = info.param.label; *c; ++c) {
            if (!std::isalnum(static_cast<unsigned char>(*c))) {
                upper = true;
                continue;
            }
            out += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
        return out;
    }
};

// The health bar's strip carries a sprite renderer; the renderer's headers stay out of this one.
void AddBarSprite(GameObject& bar, float width);

class BattleWorld : public TestWorld {
public:
    BattleWorld() : TestWorld(0.02) { EngineModules::InstallAll(*this); }
};

class BattleTest : public testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        Random::InitState(11);
    }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() { ResetCampaignState(); }

    // ---- templates ----

    GameObject& Template(const std::string& name) {
        if (!holder_) {
            GameObject& h = GameObject::Create("<test templates>");
            h.SetActive(false);
            holder_ = &h;
        }
        return GameObject::Create(name, &holder_->transform());
    }

    GameObject& BulletTemplate(const std::string& name = "bullet", EffectType effect = EffectType::None) {
        GameObject& b = Template(name);
        b.AddComponent<SphereCollider>().isTrigger = true;
        b.GetComponent<SphereCollider>()->radius = 0.1f;
        b.AddComponent<SoldierBullet>().Effect = effect;
        b.AddComponent<SoldierBulletCollider>();
        return b;
    }

    // A zombie as the templates carry it: a solid capsule on a body that does not fall (no ground here),
    // and its health bar with the strip.
    GameObject& ZombieTemplate(const std::string& name = "zombie", float hp = 10, int coin = 1) {
        GameObject& z = Template(name);
        auto& rb = z.AddComponent<Rigidbody>();
        rb.useGravity = false;
        rb.freezeRotation = true;
        z.AddComponent<CapsuleCollider>();
        auto& ai = z.AddComponent<ZombieAI>();
        ai.Hp = hp;
        ai.Coin = coin;
        GameObject& bar = GameObject::Create("HpBar", &z.transform());
        bar.transform().SetLocalPosition({0, 2.5f, 0});
        bar.AddComponent<HpBarUI>();
        AddBarSprite(GameObject::Create("Bar", &bar.transform()), 1);
        return z;
    }

    GameObject& PeopleTemplate(const std::string& name = "people") {
        GameObject& p = Template(name);
        auto& rb = p.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        p.AddComponent<SphereCollider>().isTrigger = true;
        return p;
    }

    GameObject& SoldierTemplate(const std::string& name = "soldier", Vector3 at = {}) {
        GameObject& s = Template(name);
        s.transform().SetPosition(at);
        auto& box = s.AddComponent<BoxCollider>();
        box.isTrigger = true;
        auto& ai = s.AddComponent<SoldierAI>();
        ai.LeftFirePoint = &GameObject::Create("Left", &s.transform()).transform();
        ai.RightFirePoint = &GameObject::Create("Right", &s.transform()).transform();
        ai.LeftFirePoint->SetLocalPosition({0.3f, 1, 0.5f});
        ai.RightFirePoint->SetLocalPosition({-0.3f, 1, 0.5f});
        s.AddComponent<SoldierCollider>();
        return s;
    }

    GameObject& EffectTemplate(const std::string& name) { return Template(name); }

    // ---- the stage ----

    // The registry with one soldier type (bullet and burst) and one template per zombie set.
    PrefabList& Prefabs() {
        GameObject& g = GameObject::Create("Prefabs");
        g.SetActive(false);
        auto& p = g.AddComponent<PrefabList>();
        p.Soldiers.push_back({&SoldierTemplate(), &BulletTemplate(), &EffectTemplate("boom")});
        p.Zombies = {&ZombieTemplate("zombie")};
        p.Boss1 = {&ZombieTemplate("zombieBoss1")};
        p.Boss2 = {&ZombieTemplate("zombieBoss2")};
        p.Boss3 = {&ZombieTemplate("zombieBoss3")};
        p.Peoples = {&PeopleTemplate()};
        p.FireFx = &EffectTemplate("fireFx");
        p.FireFx->AddComponent<SoldierFireFx>().ShowTime = 0.1f;
        p.ZombieDeadFx = &EffectTemplate("zombieDeadFx");
        p.PeopleDeadFx = &EffectTemplate("peopleDeadFx");
        p.CoinFx = &EffectTemplate("coinFx");
        g.SetActive(true);
        return p;
    }

    struct Squad {
        PlayerControl* control = nullptr;
        Transform* soldiers = nullptr;
        Transform* shoot = nullptr;
    };
    // The squad's root with its aim marker and container; the stage controller points at the container.
    Squad MakeSquad() {
        GameObject& root = GameObject::Create("Squad");
        Squad s;
        s.shoot = &GameObject::Create("Shoot", &root.transform()).transform();
        s.soldiers = &GameObject::Create("Soldiers", &root.transform()).transform();
        s.control = &root.AddComponent<PlayerControl>();
        GameObject& ui = GameObject::Create("GameUI");
        ui.SetActive(false);
        auto& gameUI = ui.AddComponent<GameUI>();
        gameUI.Soldiers = &s.soldiers->gameObject();
        GameObject::Create("Gameover", &ui.transform()).SetActive(false);
        GameUI::Inst = &gameUI;
        return s;
    }

    // A soldier placed by hand in the container (as the scene places them), at sibling index = order.
    SoldierAI& PlaceSoldier(Squad& squad, Vector3 at, float fireTime = 0.5f) {
        GameObject& s = GameObject::Create("soldier", squad.soldiers);
        s.transform().SetPosition(at);
        auto& box = s.AddComponent<BoxCollider>();
        box.isTrigger = true;
        auto& ai = s.AddComponent<SoldierAI>();
        ai.FireTime = fireTime;
        ai.LeftFirePoint = &GameObject::Create("Left", &s.transform()).transform();
        ai.RightFirePoint = &GameObject::Create("Right", &s.transform()).transform();
        ai.LeftFirePoint->SetLocalPosition({0.3f, 1, 0});
        ai.RightFirePoint->SetLocalPosition({-0.3f, 1, 0});
        s.AddComponent<SoldierCollider>();
        return ai;
    }

    ZombieCreate& Spawner(Vector3 born = {40, 0, 0}, Vector3 halfExtents = {5, 1, 5}) {
        GameObject& g = GameObject::Create("ZombieCreate");
        GameObject& b = GameObject::Create("Born", &g.transform());
        b.transform().SetPosition(born);
        b.transform().SetLocalScale(halfExtents);
        GameObject::Create("Zombies", &g.transform());
        GameObject::Create("DeadFxs", &g.transform());
        return g.AddComponent<ZombieCreate>();
    }

    // A zombie of the registry's Zombies set at a spot (by the spawner, so it sits in its container).
    ZombieAI& ZombieAt(Vector3 at) {
        GameObject& spot = GameObject::Create("spot");
        spot.transform().SetPosition(at);
        // Before its first frame the spawner has not found its children yet.
        if (!ZombieCreate::Inst) world.Step();
        GameObject* z = ZombieCreate::Inst->CreateZombie(&spot.transform(), nullptr);
        Destroy(spot);
        return *z->GetComponent<ZombieAI>();
    }

    CreatePeoples& PeopleSpawner(float createTime = 2) {
        GameObject& g = GameObject::Create("CreatePeoples");
        GameObject::Create("Born", &g.transform());
        GameObject::Create("DeadFxs", &g.transform());
        auto& c = g.AddComponent<CreatePeoples>();
        c.CreateTime = createTime;
        return c;
    }

    GameObject& Point(Vector3 at) {
        GameObject& p = GameObject::Create("point");
        p.transform().SetPosition(at);
        p.AddComponent<CreatePoint>();
        return p;
    }

    // A stand-in for the train: only its TrainAI, placed by its transform.
    TrainAI& Train(Vector3 at) {
        GameObject& g = GameObject::Create("Train");
        g.transform().SetPosition(at);
        return g.AddComponent<TrainAI>();
    }

    struct Ammo {
        FireProgress* bar = nullptr;
        GameObject* warning = nullptr;
        GameObject* infinite = nullptr;
    };
    Ammo AmmoBar() {
        GameObject& g = GameObject::Create("FireProgress");
        g.SetActive(false);
        Ammo a;
        a.bar = &g.AddComponent<FireProgress>();
        a.bar->Progress = &GameObject::Create("Progress", &g.transform()).AddComponent<Image>();
        a.warning = &GameObject::Create("Warning", &g.transform());
        a.infinite = &GameObject::Create("Infinite", &g.transform());
        a.infinite->SetActive(false);
        a.bar->Warning = a.warning;
        a.bar->InfiniteUI = a.infinite;
        g.SetActive(true);
        return a;
    }

    // Steps until the game clock has moved on by seconds.
    void Run(float seconds) {
        const double end = Time::timeAsDouble() + seconds;
        while (Time::timeAsDouble() < end - 1e-6) world.Step();
    }
    // Steps until pred holds or the game clock has moved on by limit; the clock when it held, else −1.
    template <class P>
    float RunUntil(P pred, float limit) {
        const double end = Time::timeAsDouble() + limit;
        while (Time::timeAsDouble() < end - 1e-6) {
            world.Step();
            if (pred()) return Time::time();
        }
        return -1;
    }

    static bool Logged(Log::Level level, std::string_view text) { return Log::Contains(level, text); }
    static int CountLogged(Log::Level level, std::string_view text) {
        int n = 0;
        for (const Log::Line& l : Log::Captured()) n += l.level == level && l.text == text ? 1 : 0;
        return n;
    }

    static std::vector<GameObject*> ChildrenOf(const Transform* t) {
        std::vector<GameObject*> out;
        if (t)
            for (Transform* c : t->children()) out.push_back(&c->gameObject());
        return out;
    }
    static int ActiveChildren(const Transform* t) {
        int n = 0;
        for (GameObject* g : ChildrenOf(t)) n += g->activeSelf() ? 1 : 0;
        return n;
    }

    BattleWorld world;

private:
    GameObject* holder_ = nullptr;
};
