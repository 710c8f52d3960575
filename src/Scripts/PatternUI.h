#pragma once
// The main menu's mode carousel: one card of List shown at a time, stepped by two arrow buttons.
// The position is static, so coming back to the menu shows the card last shown.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Button;

class PatternUI : public Behaviour {
public:
    static inline int Index = 0;

    Ref<Button> BtnLeft;
    Ref<Button> BtnRight;
    std::vector<Ref<GameObject>> List;

    static void Reflect(Fields<PatternUI>& f) {
        f("BtnLeft", &PatternUI::BtnLeft)("BtnRight", &PatternUI::BtnRight)("List", &PatternUI::List);
    }

    void Start() override;
    void Update() override;

    // The arrows; neither checks a bound, the next frame's clamp does.
    void Left() { --Index; }
    void Right() { ++Index; }
};
