#pragma once
// The coin balance on the menu: the label follows the saved coins every frame, so coins won from a
// rewarded video or spent in a panel show at once.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Text;

class MenuCoins : public Behaviour {
public:
    Ref<Text> Label;  // none: the Text on this object

    static void Reflect(Fields<MenuCoins>& f) { f("Label", &MenuCoins::Label); }

    void Update() override;
};
