#pragma once
// The campaign's saved counters and the win and loss screens of both campaign stages. Every counter
// accessor reads or writes the preferences store at once and keeps nothing of its own.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Scripts/Common/Delegate.h"

class Transform;

class GameUI : public Behaviour {
public:
    // The Defence stage's controller.
    static inline Ref<GameUI> Inst;

    // The squad container: its children are the soldiers.
    Ref<GameObject> Soldiers;

    // The current stage's earnings and its win guard; each campaign stage zeroes them at its start.
    static inline int KillCoin = 0;
    static inline int RescuePeople = 0;
    static inline bool Win = false;

    // Once per stage: time scale 0, root's "GameWin" shown with the stage's earnings, which are paid
    // into the saved balance once more.
    static void GameWin(Transform* root);
    // Time scale 0 and root's "Gameover" shown; no guard, a repeat only repeats that.
    static void GameOver(Transform* root);

    // Refreshes the roster's heads; none until the roster exists, and none again once its target is
    // destroyed. DecCoin and AddPeople call it after storing.
    static inline Delegate<> SoldierUI;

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

    static void Reflect(Fields<GameUI>& f) { f("Soldiers", &GameUI::Soldiers); }

private:
    static void RefreshRoster();
};
