#pragma once
// A developer's shortcut on a hardware keyboard: Insert adds coins, Delete wipes every saved value.
// It acts only when the game runs with --dev, so a player's stray key press never costs progress
// (scenes also mark the object developer-only, which leaves it out of a player's game).
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class addMoneyInput : public Behaviour {
public:
    std::string coinName = "coin";
    int coinAddCount = 1000;

    void Update() override;

    static void Reflect(Fields<addMoneyInput>& f) {
        f("coinName", &addMoneyInput::coinName)("coinAddCount", &addMoneyInput::coinAddCount);
    }
};
