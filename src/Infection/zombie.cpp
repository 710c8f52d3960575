/*
 * Drives one zombie by a target that outlives the single step. While target is empty, a step looks
 * for a person, then for the player within 10 units, and otherwise stands still. A person stays
 * the target until that reference empties, but a zombie following the player looks for a person
 * again every checkCD. Touching a person starts a bite, whose routine replaces the victim with a
 * new zombie.
 */
#include "Infection/zombie.h"

#include <limits>

#include "Infection/ControllerPetZoo.h"
#include "Infection/InfectionCommon.h"
#include "Infection/gameManage.h"
#include "Infection/people.h"
#include "Infection/police.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/Collider.h"

REGISTER_COMPONENT(zombie);

void zombie::Start() {
    ani = Infection::CharactersAnimator(gameObject());
    timeTemp = Time::time() + checkCD;
    player = GameObject::FindWithTag("Player");
    EngineParts::SetTrigger(ani.get(), "run");
}

void zombie::Stand() {
    // standDO lets the trigger fire once per halt; the places that start the run again clear it.
    if (standDO) return;
    EngineParts::SetTrigger(ani.get(), "stand");
    standDO = true;
}

void zombie::FixedUpdate() {
    const float now = Time::time();
    const Vector3 here = transform().position();
    auto playerDistance = [&] {
        // Infinity without a player fails the distance test below, so player is not dereferenced
        // when empty.
        return player ? Vector3::Distance(here, player->transform().position())
                      : std::numeric_limits<float>::infinity();
    };
    if (!target) {
        Ref<Transform> next;
        if (Ref<GameObject> e = FindClosestEnemy())
            next = e->transform();
        else if (playerDistance() < 10)
            next = player->transform();
        else {
            Stand();
            return;
        }
        target = next;
        EngineParts::SetTrigger(ani.get(), "run");
        standDO = false;
    }
    if (player && target.get() == &player->transform() && now > timeTemp) {
        int r = Random::Range(0, 100);
        // Draws of 0 to 89 act; from 90 up this check is skipped and the zombie carries on until
        // the next one.
        if (r < 90) {
            if (Ref<GameObject> e = FindClosestEnemy()) {
                target = e->transform();
                EngineParts::SetTrigger(ani.get(), "run");
            } else {
                const float d = playerDistance();
                // Within 1 unit of the player it halts, and it runs again once the player has
                // moved farther off.
                if (d < 1) {
                    Stand();
                } else if (d > 1 && standDO) {
                    EngineParts::SetTrigger(ani.get(), "run");
                    standDO = false;
                }
            }
        }
        timeTemp = now + checkCD;
    }
    if (now > timeTempNav) {
        // The target moves, so its position is handed over afresh every half second.
        if (auto* mover = GetComponent<ControllerPetZoo>()) mover->SetDestination(target->position());
        timeTempNav = now + 0.5f;
    }
}

Ref<GameObject> zombie::FindClosestEnemy() {
    return Infection::FindClosest("people", transform().position(), distBite, closest);
}

void zombie::OnTriggerEnter(Collider& other) {
    GameObject& victim = other.gameObject();
    if (!victim.CompareTag("people")) return;
    EngineParts::SetTrigger(ani.get(), "atk");
    if (auto* p = victim.GetComponent<people>())
        p->die(0.3f);
    else if (auto* cop = victim.GetComponent<police>())
        cop->die(0.3f);
    StartRoutine(waitBite(victim.transform()));
}

Routine zombie::waitBite(Ref<Transform> people) {
    GameObject& victim = people->gameObject();
    // Done before the wait, so another biter touching the victim meanwhile fails the tag test and
    // does not report the same kill.
    victim.SetTag("Untagged");
    Infection::EnableFirstCollider(victim, false);
    const Vector3 pos = people->position();
    if (gameManage* manager = Infection::DayManager()) manager->kill(pos);
    Infection::Spawn("FX/people_hit", pos, Quaternion::identity());
    co_await WaitForSeconds(0.3f);
    // The victim's own die timer has the same length and may have removed it first.
    if (!people) co_return;
    Infection::Spawn("zombie", people->position(), people->rotation());
    // Also removes a victim that has neither a people nor a police component and so no timer of
    // its own.
    Destroy(people->gameObject());
}
