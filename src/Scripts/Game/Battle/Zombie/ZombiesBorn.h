#pragma once
// Keeps its object at a fixed distance along z from the train (Train stage); does nothing without one.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class ZombiesBorn : public Behaviour {
public:
    // The z distance from the train, measured on the first frame.
    float Dist = 0;

    void Start() override;
    void FixedUpdate() override;
};
