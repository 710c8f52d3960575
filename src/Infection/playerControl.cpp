/*
 * Turns a touch into a bite. The trigger handler starts the attack animation, the bite routine and
 * the victim's own death timer, and the routine freezes the joystick, reports the kill and later
 * spawns the follower.
 */
#include "Infection/playerControl.h"

#include "Infection/InfectionCommon.h"
#include "Infection/gameManage.h"
#include "Infection/people.h"
#include "Infection/police.h"
#include "Infection/zombie.h"
#include "Platform/Physics/Collider.h"

REGISTER_COMPONENT(playerControl);

void playerControl::Start() { ani = Infection::CharactersAnimator(gameObject()); }

void playerControl::OnTriggerEnter(Collider& other) {
    GameObject& victim = other.gameObject();
    if (!victim.CompareTag("people")) return;
    EngineParts::SetTrigger(ani.get(), "atk");
    StartRoutine(waitBite(victim.transform()));
    if (auto* p = victim.GetComponent<people>())
        p->die(0.3f);
    else if (auto* cop = victim.GetComponent<police>())
        cop->die(0.3f);
}

Routine playerControl::waitBite(Ref<Transform> people) {
    Ref<GameObject> joystick = GameObject::FindWithTag("Joystick");
    EngineParts::SetMoveSpeed(joystick.get(), 0);
    GameObject& victim = people->gameObject();
    // Without the tag and the collider a second touch fails the "people" test, so one person is
    // not counted twice.
    victim.SetTag("Untagged");
    Infection::EnableFirstCollider(victim, false);
    const Vector3 pos = people->position();
    if (gameManage* manager = Infection::DayManager()) manager->kill(pos);
    Infection::Spawn("FX/people_hit", pos, Quaternion::identity());
    co_await WaitForSeconds(0.3f);
    // The victim's die timer also runs 0.3 s, so the reference is tested before its position is
    // read.
    if (people) {
        if (GameObject* made = Infection::Spawn("zombie", people->position(), people->rotation()))
            if (auto* z = made->GetComponent<zombie>()) z->target = transform();
    }
    // Outside the test above, so movement returns even when the victim is already gone.
    EngineParts::SetMoveSpeed(joystick.get(), 5);
}
