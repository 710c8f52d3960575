#pragma once
// A panel of the menu that buttons open and close by binding to it in the scene data (the settings
// and how-to-play panels). Opening one closes the other panels of the same Group.
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class MenuPanel : public Behaviour {
public:
    std::string Group;

    static void Reflect(Fields<MenuPanel>& f) {
        f("Group", &MenuPanel::Group);
        f.Method("Open", &MenuPanel::Open)
            .Method("Close", &MenuPanel::Close)
            .Method("Toggle", &MenuPanel::Toggle);
    }

    void Open();
    void Close();
    void Toggle();
};
