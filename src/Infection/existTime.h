#pragma once
// Removes its object eTime seconds after the object's first frame.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class existTime : public Behaviour {
public:
    float eTime = 2;

    void Start() override;

    static void Reflect(Fields<existTime>& f) { f("eTime", &existTime::eTime); }
};
