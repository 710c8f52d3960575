#pragma once
// The Defence stage's controller, on the stage's interface root: the mission, the coin, people and
// remaining-kill counters, the win test, the pause panel and leaving the stage; it builds the soldier
// roster and owns its head panel. Its statics serve both campaign stages: the saved counters (every
// accessor reads or writes the preferences store at once and keeps nothing of its own), the stage's
// earnings and win guard, and the win and loss screens.
#include <memory>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierHeadUI;
class Text;
class Transform;

class GameUI : public Behaviour {
public:
    // The Defence stage's controller; set when it is created, never cleared.
    static inline Ref<GameUI> Inst;

    // The squad container: its children are the soldiers.
    Ref<GameObject> Soldiers;

    // The current stage's earnings and its win guard; each campaign stage zeroes them at its start.
    static inline int KillCoin = 0;
    static inline int RescuePeople = 0;
    static inline bool Win = false;

    // The roster's head panel while the stage exists (the controller owns it); DecCoin and AddPeople
    // refresh it after storing.
    static inline Ref<SoldierHeadUI> SoldierUI;

    // Kills the stage asks for: 20 at level 1, 10 more per level, at most 100.
    static constexpr int MaxMission = 100;

    // Once per stage: time scale 0, root's "GameWin" shown with the stage's earnings, which are paid
    // into the saved balance once more.
    static void GameWin(Transform* root);
    // Time scale 0 and root's "Gameover" shown; no guard, a repeat only repeats that.
    static void GameOver(Transform* root);

    static int GetCoin();
    static void AddCoin(int coin);
    static void DecCoin(int coin);
    static int GetPeople();
    static void AddPeople(int people);
    static void DecPeople(int people);
    static int GetKill();
    static void SetKill(int kill);
    static void DecKill(int kill);
    static int GetLevel();
    static void SetLevel(int level);
    static bool GetSoldier(int soldier);
    static void SetSoldier(int soldier);

    GameUI();
    ~GameUI() override;

    void Awake() override;
    // Also at time scale 0: the counters straight from the store, and the win once no kill is left.
    void Update() override;
    void OnDestroy() override;

    void OnClickPause();
    // The win panel's button: the level goes up and the Train stage follows.
    void OnContinue();
    // The loss panel's and the pause panel's restart: back to the main menu, level unchanged.
    void Restart();
    // Resumes and hides the given pause panel.
    void ResetTimeScale(Transform* pause);

    static void Reflect(Fields<GameUI>& f) {
        f("Soldiers", &GameUI::Soldiers);
        f.Method("OnClickPause", &GameUI::OnClickPause).Method("OnContinue", &GameUI::OnContinue);
        f.Method("Restart", &GameUI::Restart);
    }

private:
    static void RefreshRoster();

    Ref<Transform> _main;
    Ref<Text> _txtCoin;
    Ref<Text> _txtPeople;
    Ref<Text> _txtKill;
    std::unique_ptr<SoldierHeadUI> _roster;
};
