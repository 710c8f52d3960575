#include "Infection/bullet.h"

#include "Infection/InfectionCommon.h"
#include "Infection/gameManage.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/Collider.h"

REGISTER_COMPONENT(bullet);

void bullet::Start() { Infection::Spawn("FX/Police_fire", transform().position(), transform().rotation()); }

void bullet::Update() { transform().Translate(Vector3::forward() * (speed * Time::deltaTime())); }

void bullet::OnTriggerEnter(Collider& other) {
    // A bullet ends at its first contact: one that is already on its way out hits nothing more in
    // the same step (it would otherwise take a second zombie or a second bite of health with it).
    if (gameObject().destroyPending()) return;
    GameObject& hit = other.gameObject();
    if (hit.CompareTag("zombie")) {
        Destroy(gameObject());
        const Vector3 at = hit.transform().position();
        Destroy(hit);
        Infection::Spawn("FX/Corpse_dead", at, Quaternion::identity());
    } else if (hit.CompareTag("Player")) {
        Destroy(gameObject());
        if (gameManage* manager = Infection::DayManager()) manager->hpDown();
        Infection::Spawn("FX/Corpse_hit", hit.transform().position(), Quaternion::identity());
    } else if (!hit.CompareTag("people")) {
        Destroy(gameObject());
    }
}
