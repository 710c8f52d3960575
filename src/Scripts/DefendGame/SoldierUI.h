#pragma once
// One roster hero's detail panel. For now only its saved level and upgrade price.
#include "Platform/Core/Behaviour.h"

class SoldierUI : public Behaviour {
public:
    static constexpr int CoinsPerLevel = 50;

    static int GetLevel(int index);
    // The coin price of the next upgrade of hero index.
    static int GetCoin(int index);
    // Stores the level of this panel's own hero.
    void SetLevel(int level);

    int index() const { return _index; }
    void SetIndex(int index) { _index = index; }

private:
    int _index = 0;
};
