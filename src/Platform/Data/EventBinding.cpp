/*
 * Resolves a binding by name on each call, from target to component type, component and method,
 * and stops at the first step that fails. With a current world the call goes through
 * World::Invoke, which logs exceptions; without one they reach the caller.
 */
#include "Platform/Data/EventBinding.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"

void EventBinding::Invoke() const {
    GameObject* obj = target.get();
    if (!obj || obj->destroyPending()) return;
    const TypeInfo* type = Reflection::FindType(component);
    Component* c = type ? Reflection::FindComponent(*obj, *type) : nullptr;
    if (!c) {
        Log::Error("Binding to " + component + "." + method + ": " + obj->transform().Path() + " has no " +
                   component);
        return;
    }
    const DataMethod* m = Reflection::FindMethod(c->type(), method);
    if (!m) {
        Log::Error("Binding to " + component + "." + method + ": " + component + " has no bindable method " +
                   method);
        return;
    }
    if (World* w = World::CurrentOrNull())
        w->Invoke(*c, method.c_str(), [&] { m->Call(*c, argument); });
    else
        m->Call(*c, argument);
}
