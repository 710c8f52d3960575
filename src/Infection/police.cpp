/*
 * Keeps one officer aiming and firing until it is bitten. Each physics step first makes sure of a
 * target, zombies before the player, then turns toward it, and fires only when the cooldown has
 * run out. The target is kept between steps and given up at a shot that finds it out of range.
 */
#include "Infection/police.h"

#include "Infection/InfectionCommon.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

REGISTER_COMPONENT(police);

void police::Start() {
    player = GameObject::FindWithTag("Player");
    ani = Infection::CharactersAnimator(gameObject());
    timeTemp = Time::time() + atkCD;
}

void police::FixedUpdate() {
    if (dieDO || !beginDO) return;
    const Vector3 here = transform().position();
    if (!target) {
        if (Ref<GameObject> e = FindClosestEnemy())
            target = e->transform();
        else if (player && Vector3::Distance(here, player->transform().position()) < atkDist)
            target = player->transform();
        else
            return;
    }
    const Vector3 toward = target->position() - here;
    // A target at the very same position gives no direction to look in, so the rotation is left
    // alone.
    if (toward.sqrMagnitude() > 0)
        transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(toward),
                                                  2 * Time::deltaTime()));
    const float now = Time::time();
    if (now > timeTemp) {
        if (Vector3::Distance(here, target->position()) > atkDist) {
            // timeTemp stays expired here, so a new target found on the next step can be shot at
            // without another cooldown.
            target = nullptr;
            return;
        }
        EngineParts::SetTrigger(ani.get(), "fire");
        // Set before the firePoint test, so a missing one is logged once per cooldown and not on
        // every step.
        timeTemp = now + atkCD;
        if (!firePoint) {
            Log::Error("firePoint");
            return;
        }
        Infection::Spawn("bullet", firePoint->position(), firePoint->rotation());
    }
}

Ref<GameObject> police::FindClosestEnemy() {
    return Infection::FindClosest("zombie", transform().position(), atkDist, closest);
}

void police::die(float dieTime) {
    dieDO = true;
    EngineParts::SetTrigger(ani.get(), "hit");
    StartRoutine(waitDie(dieTime));
}

Routine police::waitDie(float dieTime) {
    co_await WaitForSeconds(dieTime);
    Destroy(gameObject());
}
