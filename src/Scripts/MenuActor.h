#pragma once
// A character of the menu's backdrop: sets its Animator's parameters once, so the town looks alive
// (zombies swaying, townspeople cowering) without any game rules behind it.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class MenuActor : public Behaviour {
public:
    bool Run = false;
    int Afraid = 0;  // the Animator's afraid poses 1 to 3, 0 for none

    static void Reflect(Fields<MenuActor>& f) { f("Run", &MenuActor::Run)("Afraid", &MenuActor::Afraid); }

    void Start() override;
};
