#pragma once
// The campaign's saved counters. Every accessor reads or writes the preferences store at once and
// keeps nothing of its own.
#include "Platform/Core/Behaviour.h"
#include "Scripts/Common/Delegate.h"

class GameUI : public Behaviour {
public:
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

private:
    static void RefreshRoster();
};
