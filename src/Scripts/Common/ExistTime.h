#pragma once
// Limits an object's life: destroys it, or only hides it, Time seconds after it becomes active. Hiding
// lets pooled objects come back; each enabling starts a new lifetime.
#include <any>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class ExistTime : public Behaviour {
public:
    bool IsDestroy = true;
    float Time = 10;

    static void Reflect(Fields<ExistTime>& f) {
        f("IsDestroy", &ExistTime::IsDestroy)("Time", &ExistTime::Time);
    }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The hide timer's callback; the parameter is ignored.
    void OnHide(const std::any& param);

private:
    void BeginLifetime();
};
