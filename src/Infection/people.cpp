/*
 * Takes one civilian through a single flight. Start draws whether it flees, and physics steps do
 * nothing until beginDO is true as well. The first step that finds a threat faces it, places a
 * marker on the far side and sends the mover there. Once target holds that marker the search is
 * over, and later steps only test for arrival.
 */
#include "Infection/people.h"

#include "Infection/ControllerPetZoo.h"
#include "Infection/InfectionCommon.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"

REGISTER_COMPONENT(people);

void people::Start() {
    ani = Infection::CharactersAnimator(gameObject());
    player = GameObject::FindWithTag("Player");
    int r = Random::Range(0, 100);
    // With runGL at 30, draws of 0 to 29 flee; at 0 nobody does.
    runDO = runGL > float(r);
}

void people::FixedUpdate() {
    if (!runDO || !beginDO) return;
    const float now = Time::time();
    if (!target) {
        Ref<GameObject> threat = FindClosestEnemy();
        if (!threat) {
            if (!player ||
                Vector3::Distance(transform().position(), player->transform().position()) >= runDist)
                return;
            threat = player;
        }
        // Must come before the spawn: the marker copies this rotation, and its backward step leads
        // away from the threat only because of it.
        transform().LookAt(threat->transform().position());
        GameObject* marker = Infection::Spawn("peoplePoint", transform().position(), transform().rotation());
        if (!marker) return;
        // Straight away from the threat: backwards along the marker's own facing.
        marker->transform().Translate(Vector3::back() * float(Random::Range(3, 6)));
        target = marker->transform();
        EngineParts::SetInteger(ani.get(), "afraid", 0);
        EngineParts::SetTrigger(ani.get(), "run");
        if (auto* mover = GetComponent<ControllerPetZoo>())
            mover->SetDestination(marker->transform().position());
        timeTempNav = now + 0.5f;
    }
    if (now > timeTempNav) {
        // Tested twice a second, so a person resting at the marker keeps drawing a new afraid
        // value.
        if (Vector3::Distance(transform().position(), target->position()) < 0.4f)
            EngineParts::SetInteger(ani.get(), "afraid", Random::Range(1, 4));
        timeTempNav = now + 0.5f;
    }
}

Ref<GameObject> people::FindClosestEnemy() {
    return Infection::FindClosest("zombie", transform().position(), runDist, closest);
}

void people::die(float dieTime) {
    EngineParts::SetTrigger(ani.get(), "hit");
    StartRoutine(waitDie(dieTime));
}

Routine people::waitDie(float dieTime) {
    co_await WaitForSeconds(dieTime);
    Destroy(gameObject());
}
