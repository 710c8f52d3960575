#pragma once
// The Defence stage's interface built in code with the child paths the scene data uses: "Main" with the
// counters, messages, the five hero heads and their detail panels (hidden), the "GameWin", "Gameover"
// and "Pause" panels (hidden), and a squad container with the roster's soldiers and two clones. The
// stage loads as the scene "Defence"; "main" and "Train" are stand-ins that count their loads. Every
// static the stage touches is reset before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "Ads/Ad.h"
#include "Campaign/CampaignState.h"
#include "Campaign/UiTree.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"
#include "Scripts/DefendGame/SoldierHeadUI.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/UI/GameUI.h"

// Weak handles: after the stage is left they read as none, and a test that reaches for them fails.
struct DefenceHud {
    Ref<GameObject> root;
    Ref<GameObject> squad;
    Ref<GameUI> ui;

    DefenceHud() {
        squad = GameObject::Create("Soldiers");
        for (const char* name : {"soldier0", "soldier1", "soldier2", "soldier3", "soldier4",
                                 "soldier0(Clone)", "soldier1(Clone)", "medic"})
            GameObject::Create(name, &squad->transform());

        root = GameObject::Create("Canvas");
        root->SetActive(false);  // fields first, then Awake, as a scene load does
        Node("Main/btnPause").AddComponent<Button>();
        Node("Main/money/Text").AddComponent<Text>();
        Node("Main/people/Text").AddComponent<Text>();
        Node("Main/Mission/Amounttxt").AddComponent<Text>();
        Node("Main/NoMoney").SetActive(false);
        Node("Main/NoPeople").SetActive(false);
        for (int i = 0; i < SoldierHeadUI::Count; ++i) {
            const std::string head = "Main/Player_BG/player" + std::to_string(i);
            Node(head).AddComponent<Button>();
            Node(head + "/lock");
            Node(head + "/tip");
            const std::string panel = "Main/Players/Player" + std::to_string(i);
            Node(panel).SetActive(false);
            Node(panel + "/btnClose").AddComponent<Button>();
            Node(panel + "/btnUpgrand").AddComponent<Button>();
            Node(panel + "/Alllock/btnUnlock").AddComponent<Button>();
            Node(panel + "/Alllock/PeopleNum").AddComponent<Text>();
            Node(panel + "/Leveltxt").AddComponent<Text>();
            Node(panel + "/Moneytxt").AddComponent<Text>();
            Node(panel + "/jineng/jineng1/lock");
            Node(panel + "/jineng/jineng1/Leveltxt (1)");
            Node(panel + "/jineng/jineng2/lock");
            Node(panel + "/jineng/jineng2/Leveltxt (2)");
        }
        UiStagePanels(*root);

        ui = root->AddComponent<GameUI>();
        ui->Soldiers = squad;
        root->SetActive(true);
    }

    GameObject& At(const std::string& path) const {
        Transform* t = root->transform().Find(path);
        if (!t) throw std::runtime_error("no " + path + " in the test interface");
        return t->gameObject();
    }
    bool Shown(const std::string& path) const { return At(path).activeSelf(); }
    const std::string& Label(const std::string& path) const { return At(path).GetComponent<Text>()->text; }
    // A player's press: only a button the player can see.
    void Press(const std::string& path) const {
        Button* b = At(path).GetComponent<Button>();
        ASSERT_TRUE(b->IsInteractable()) << path << " is not shown";
        b->Click();
    }

    bool InSquad(const std::string& name) const {
        return squad->transform().Find(name)->gameObject().activeSelf();
    }

    static std::string Head(int i) { return "Main/Player_BG/player" + std::to_string(i); }
    static std::string Panel(int i) { return "Main/Players/Player" + std::to_string(i); }

private:
    GameObject& Node(const std::string& path) { return UiNode(*root, path); }
};

class DefenceStageTest : public testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        SceneManager::Register("Defence", [this] {
            hud = std::make_unique<DefenceHud>();
            ++defenceLoads;
        });
        SceneManager::Register("main", [this] { ++menuLoads; });
        SceneManager::Register("Train", [this] { ++trainLoads; });
    }
    void TearDown() override {
        SceneManager::Unregister("Defence");
        SceneManager::Unregister("main");
        SceneManager::Unregister("Train");
        hud.reset();
        ResetStatics();
    }

    static void ResetStatics() { ResetCampaignState(); }

    // The stage as a scene load builds it, woken and through its first frame.
    DefenceHud& StartStage() {
        SceneManager::LoadNow(world, "Defence");
        world.Step();
        return *hud;
    }

    // What a dying zombie does to the stage's counters.
    static void Kill(int coin) {
        GameUI::KillCoin += coin;
        GameUI::AddCoin(coin);
        GameUI::DecKill(1);
    }

    // Steps until the game clock has moved on by seconds (at least one frame).
    void Run(float seconds) {
        const float end = Time::time() + seconds;
        do world.Step();
        while (Time::time() < end - 1e-4f);
    }

    static int Lines(Log::Level level) {
        int n = 0;
        for (const Log::Line& l : Log::Captured()) n += l.level == level;
        return n;
    }

    TestWorld world{0.05};
    std::unique_ptr<DefenceHud> hud;
    int defenceLoads = 0;
    int menuLoads = 0;
    int trainLoads = 0;
};
