#pragma once
// Keeps its object only while a saved counter is below a limit: a first-play tip hides for good once
// the player is past the first day. Decided when the object wakes, before it is ever drawn.
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class ShowWhileBelow : public Behaviour {
public:
    std::string Key = "day";
    int Below = 2;

    static void Reflect(Fields<ShowWhileBelow>& f) {
        f("Key", &ShowWhileBelow::Key)("Below", &ShowWhileBelow::Below);
    }

    void Awake() override;
};
