#pragma once
// Shows or hides its own object from an event binding: panels that a button opens or closes without
// code of their own (a pause panel, a tip with a close button).
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class ObjectSwitch : public Behaviour {
public:
    static constexpr const char* TypeName = "ObjectSwitch";
    void Show();
    void Hide();
    void Toggle();

    static void Reflect(Fields<ObjectSwitch>& f) {
        f.Method("Show", &ObjectSwitch::Show)
            .Method("Hide", &ObjectSwitch::Hide)
            .Method("Toggle", &ObjectSwitch::Toggle);
    }
};
