#pragma once
// A civilian. Once the day's population is in place, one of the fleeing kind runs from the nearest
// zombie (or from the player's zombie when it comes close) to a marker a few units away and cowers
// there.
#include "Infection/EngineParts.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class people : public Behaviour {
public:
    float runDist = 0;
    float runGL = 0;
    Ref<Animator> ani;
    bool beginDO = false;

    void Start() override;
    void FixedUpdate() override;

    Ref<GameObject> FindClosestEnemy();
    void die(float dieTime);

    // The flee marker and whether this one flees (tests and the bot read them).
    Ref<Transform> fleePoint() const { return target; }
    bool flees() const { return runDO; }

    static void Reflect(Fields<people>& f) {
        f("runDist", &people::runDist)("runGL", &people::runGL)("ani", &people::ani)("beginDO",
                                                                                     &people::beginDO);
        f.Method("die", &people::die);
    }

private:
    Routine waitDie(float dieTime);

    bool runDO = false;
    float timeTempNav = 0;
    Ref<GameObject> player;
    Ref<Transform> target;
    Ref<GameObject> closest;
};
