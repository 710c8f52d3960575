#pragma once
// A label with its own two wordings, for texts the translation table does not hold (the game's name):
// the Text on this object reads Chinese while the chosen language is Chinese, English otherwise, and
// follows a switch of the language in the same frame.
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class BilingualText : public Behaviour {
public:
    std::string English;
    std::string Chinese;

    static void Reflect(Fields<BilingualText>& f) {
        f("English", &BilingualText::English)("Chinese", &BilingualText::Chinese);
    }

    void OnEnable() override;
    void LateUpdate() override;
};
