#pragma once
// A call that scene data wires to an event (a button click, a joystick event): a method of a
// component on a target object, with an optional int, float or string argument. The method must be
// registered with f.Method(...) in its class's Reflect.
#include <string>

#include "Platform/Data/Reflect.h"

struct EventBinding {
    Ref<GameObject> target;
    std::string component;  // the component type's data name
    std::string method;
    BindingArgument argument;

    // Calls the method. A destroyed target does nothing and logs nothing; a target without the
    // component or the method logs an error line. A method that throws is logged like any hook.
    void Invoke() const;

    bool operator==(const EventBinding& o) const {
        return target == o.target && component == o.component && method == o.method && argument == o.argument;
    }
};
