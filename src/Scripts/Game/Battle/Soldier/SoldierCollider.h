#pragma once
// A soldier's contact: a civilian who reaches it is rescued and joins the squad as a soldier of type 0.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierCollider : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};
