#pragma once
// The player's zombie: touching a person bites it, counts it off with the day manager, holds the
// zombie still for 0.3 s and then turns the person into a zombie that follows the player.
#include "Infection/EngineParts.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Collider;

class playerControl : public Behaviour {
public:
    Ref<Animator> ani;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<playerControl>& f) { f("ani", &playerControl::ani); }

private:
    Routine waitBite(Ref<Transform> people);
};
