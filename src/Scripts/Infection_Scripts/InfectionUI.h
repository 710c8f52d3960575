#pragma once
// The main menu's settings panel "Setup": a sound switch and a language switch, both kept in the
// preferences store. Each switch is a pair of buttons of which the one for the current state shows.
#include <string_view>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class InfectionUI : public Behaviour {
public:
    static void Reflect(Fields<InfectionUI>&) {}

    void Start() override;

    // Re-apply the stored settings to the buttons (and, for the sound, to the output volume).
    void UpdateVolume();
    void UpdateLanguage();

    // What the buttons do.
    void ToggleSound();
    void SwitchLanguage(int language);

private:
    GameObject* Child(std::string_view path) const;
    void Show(std::string_view path, bool shown) const;
};
