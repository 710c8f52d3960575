#pragma once
// A zombie made during the day: chases the nearest person, or follows the player's zombie when no
// person is near, and bites the persons it touches.
#include "Infection/EngineParts.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Collider;

class zombie : public Behaviour {
public:
    Ref<Transform> target;
    float checkCD = 0;
    float distBite = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    Ref<GameObject> FindClosestEnemy();

    static void Reflect(Fields<zombie>& f) {
        f("target", &zombie::target)("checkCD", &zombie::checkCD)("distBite", &zombie::distBite);
    }

private:
    Routine waitBite(Ref<Transform> people);
    void Stand();

    float timeTemp = 0;
    Ref<GameObject> player;
    float timeTempNav = 0;
    Ref<Animator> ani;
    bool standDO = false;
    Ref<GameObject> closest;
};
