/*
 * Walks a civilian forward at constant speed towards a target. Start chooses the target; while a
 * train exists, Update aims at it afresh each frame, and otherwise the first heading is kept.
 */
#include "Scripts/Game/Battle/People/PeopleAI.h"

#include "Platform/Core/Time.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/UI/GameUI.h"

REGISTER_COMPONENT(PeopleAI);

namespace {
// A civilian this far behind the train is left behind for good.
constexpr float kLeftBehind = 100;
}  // namespace

void PeopleAI::Start() {
    if (TrainAI* train = TrainAI::Inst.get())
        _target = train->transform().position();
    else
        _target = NearestSoldier();
    transform().LookAt(_target);
}

void PeopleAI::Update() {
    if (TrainAI* train = TrainAI::Inst.get()) {
        const Vector3 at = train->transform().position();
        // Signed and along z only: a train at z 150 and a civilian at z 40 differ by 110, so the
        // civilian goes, while one ahead of the train gives a negative value and stays.
        if (at.z - transform().position().z > kLeftBehind) {
            Destroy(gameObject());
            return;
        }
        _target = at;
        transform().LookAt(_target);
    }
    transform().Translate(Vector3::forward() * (Speed * Time::deltaTime()));
}

void PeopleAI::Hit() { Destroy(gameObject()); }

Vector3 PeopleAI::NearestSoldier() const {
    const Vector3 here = transform().position();
    GameUI* ui = GameUI::Inst.get();
    GameObject* squad = ui ? ui->Soldiers.get() : nullptr;
    if (!squad) return here;
    const Transform* best = nullptr;
    float bestDist = 0;
    for (const Transform* s : squad->transform().children()) {
        const float dist = (s->position() - here).sqrMagnitude();
        if (!best || dist < bestDist) {
            best = s;
            bestDist = dist;
        }
    }
    if (!best) return here;
    const Vector3 p = best->position();
    // Takes the soldier's x and z but the civilian's own height, so that facing the target does
    // not tilt the walk up or down.
    return {p.x, here.y, p.z};
}
