#pragma once
// A test world for the Infection mode: the fixture templates under tests/Infection/assets, memory-only
// preferences, and builders for a level's parts (the player's zombie, its joystick, the day manager
// with its labels and spawner, persons and zombies placed by hand).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Infection/EngineParts.h"
#include "Infection/create.h"
#include "Infection/gameManage.h"
#include "Infection/people.h"
#include "Infection/playerControl.h"
#include "Infection/police.h"
#include "Infection/soundResources.h"
#include "Infection/zombie.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Collider.h"

// The renderer's and the physics' headers cannot meet in one file: the body renderer lives apart.
void AddBodyRenderer(GameObject& body);
bool BodyShown(GameObject& player);

// The animator triggers each object's characters received.
struct TriggerLog {
    int Of(const GameObject& obj, const std::string& trigger) const {
        const Transform* t = obj.transform().Find("Characters");
        const Animator* a = t ? t->gameObject().GetComponent<Animator>() : nullptr;
        return a ? a->TimesSet(trigger) : 0;
    }
};

// The audio sources of the world that were asked to play, and how many plays were asked in all.
struct Plays {
    int count = 0;
    std::vector<AudioSource*> sources;
};
inline Plays PlaysSoFar() {
    Plays p;
    for (const auto& obj : World::Current().objects())
        for (AudioSource* s : obj->GetComponents<AudioSource>())
            if (s->playRequests() > 0) {
                p.count += s->playRequests();
                p.sources.push_back(s);
            }
    return p;
}

class InfectionTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(std::filesystem::path(__FILE__).parent_path() / "assets");
        Data::ForgetTemplatePlans();
        Random::InitState(7);
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Application::SetDevMode(false);
        Application::SetAssetsPath(previous_);
        Data::ForgetTemplatePlans();
    }

    static GameObject& Character(const std::string& name, const std::string& tag, Vector3 at) {
        GameObject& g = GameObject::Create(name);
        g.SetTag(tag);
        g.transform().SetPosition(at);
        GameObject& c = GameObject::Create("Characters", &g.transform());
        c.AddComponent<Animator>();
        return g;
    }

    // The player's zombie: body, arrow, then as the level scenes have it the bite trigger, the
    // controller and playerControl (the trigger registers first, so its pairs come first).
    GameObject& Player(Vector3 at = {}) {
        GameObject& p = Character("Player", "Player", at);
        GameObject& body = GameObject::Create("Body", p.transform().Find("Characters"));
        AddBodyRenderer(body);
        GameObject::Create("jiantou", &p.transform()).SetActive(false);
        auto& bite = p.AddComponent<CapsuleCollider>();
        bite.radius = 0.55f;
        bite.height = 2.3f;
        bite.center = {0, 1.1f, 0};
        bite.isTrigger = true;
        auto& controller = p.AddComponent<CharacterController>();
        controller.radius = 0.4f;
        controller.height = 2.1f;
        controller.center = {0, 1.06f, 0};
        controller.stepOffset = 0.3f;
        controller.slopeLimit = 45;
        p.AddComponent<playerControl>();
        return p;
    }

    VirtualJoystick& Joystick(float speed = 3) {
        GameObject& j = GameObject::Create("Joystick");
        j.SetTag("Joystick");
        auto& stick = j.AddComponent<VirtualJoystick>();
        EngineParts::SetMoveSpeed(&j, speed);
        return stick;
    }

    // A person of a fixture template placed by hand, with a collider to be bitten through.
    static GameObject& Person(const std::string& templ, Vector3 at) {
        GameObject& p = Instantiate(*Resources::Load<GameObject>(templ), at, Quaternion::identity());
        p.AddComponent<SphereCollider>().isTrigger = true;
        return p;
    }
    static zombie& Zombie(Vector3 at) {
        GameObject& z = Instantiate(*Resources::Load<GameObject>("zombie"), at, Quaternion::identity());
        return *z.GetComponent<zombie>();
    }

    // The day manager with every label and panel, and a spawner with the given tables.
    struct Level {
        gameManage* manager = nullptr;
        create* spawner = nullptr;
        Text *hpText, *coinText, *dayText, *dayTextOver;
        Slider* hpSlider;
        GameObject *gameOverUI, *gameWinUI, *gethitUI;
    };
    Level Manager(std::vector<int> civilians, std::vector<int> officers,
                  std::vector<std::string> looks = {"civilian"}, int atkCount = 30, float coinGL = 0) {
        Level l;
        GameObject& g = GameObject::Create("GameManage");
        g.SetTag("GameManage");
        g.SetActive(false);  // fields first, then Awake, as a scene load does
        l.manager = &g.AddComponent<gameManage>();
        g.AddComponent<soundResources>();
        auto label = [&](const char* name) {
            return &GameObject::Create(name, &g.transform()).AddComponent<Text>();
        };
        auto panel = [&](const char* name) {
            GameObject& p = GameObject::Create(name, &g.transform());
            p.SetActive(false);
            return &p;
        };
        l.hpText = label("hp");
        l.coinText = label("coin");
        l.dayText = label("day");
        l.dayTextOver = label("dayOver");
        l.hpSlider = &GameObject::Create("bar", &g.transform()).AddComponent<Slider>();
        l.gameOverUI = panel("GameOver");
        l.gameWinUI = panel("GameWin");
        l.gethitUI = panel("GetHit");
        GameObject& spawn = GameObject::Create("Spawner");
        l.spawner = &spawn.AddComponent<create>();
        l.spawner->peopleCount = std::move(civilians);
        l.spawner->policeCount = std::move(officers);
        for (const std::string& look : looks) l.spawner->people.push_back(Resources::Load<GameObject>(look));
        GameObject& point = GameObject::Create("Start");
        point.transform().SetPosition({2, 0, 3});

        gameManage& m = *l.manager;
        m.atkCount = atkCount;
        m.coinGL = coinGL;
        m.hpText = l.hpText;
        m.coinText = l.coinText;
        m.dayText = l.dayText;
        m.dayText_over = l.dayTextOver;
        m.hpSlider = l.hpSlider;
        m.gameOverUI = l.gameOverUI;
        m.gameWinUI = l.gameWinUI;
        m.gethitUI = l.gethitUI;
        m.createS = l.spawner;
        m.playerPoint = {point.transform()};
        g.SetActive(true);
        return l;
    }

    static bool LoggedError(std::string_view text) { return Log::Contains(Log::Level::Error, text); }

    // Steps until the game clock has moved on by seconds (at least one frame).
    void Run(float seconds) {
        const float end = Time::time() + seconds;
        do world.Step();
        while (Time::time() < end - 1e-6f);
    }

    TestWorld world;

private:
    std::filesystem::path previous_;
};
