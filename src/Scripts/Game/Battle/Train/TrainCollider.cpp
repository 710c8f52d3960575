/*
 * Sorts the train's contacts by tag. Triggers end the stage, pick up civilians or set Turning,
 * which TrainEngine reads to steer and Roads, through IsTurning, to hold back further lane
 * changes. Solid contacts go through OnCollisionStay, which damages a zombie by the train's speed
 * and then throws it aside.
 */
#include "Scripts/Game/Battle/Train/TrainCollider.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/TrainGame/TrainGameUI.h"

REGISTER_COMPONENT(TrainCollider);

namespace {

Transform* StageRoot() {
    TrainGameUI* ui = TrainGameUI::Inst.get();
    return ui ? &ui->transform() : nullptr;
}

}  // namespace

void TrainCollider::OnTriggerEnter(Collider& other) {
    GameObject& obj = other.gameObject();
    if (obj.CompareTag("Block")) {
        GameUI::GameOver(StageRoot());
        return;
    }
    if (obj.CompareTag("CurveRail")) {
        // Pieces can overlap, hence a count. Entering A, then B, makes it 2 with Turning on B;
        // leaving A makes it 1 and B still steers; leaving B makes it 0 and clears Turning.
        ++_turningCount;
        Turning = &obj.transform();
        return;
    }
    if (obj.CompareTag("People")) {
        // Saturating, so the tally stays at the limit of its type instead of wrapping round.
        GameUI::RescuePeople = Saturating::Add(GameUI::RescuePeople, 1);
        GameUI::AddPeople(1);
        ShowPeopleTake(obj.transform());
        Destroy(obj);
    }
}

void TrainCollider::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("CurveRail")) return;
    if (--_turningCount == 0) Turning = nullptr;
}

// Without a spawner the effect is still shown at the civilian's place, just not gathered under its
// effects object. The position is set after the parent, so it holds in world space.
void TrainCollider::ShowPeopleTake(Transform& pos) {
    PrefabList* prefabs = PrefabList::Inst.get();
    GameObject* fx = prefabs ? prefabs->PeopleTakeFx.get() : nullptr;
    if (!fx) {
        Log::Error("");
        return;
    }
    GameObject& copy = Instantiate(*fx);
    const CreatePeoples* spawner = CreatePeoples::Inst.get();
    if (Transform* effects = spawner ? spawner->GetDeadFxs() : nullptr)
        copy.transform().SetParent(effects, true);
    copy.transform().SetPosition(pos.position());
}

void TrainCollider::OnCollisionStay(Collision& collision) {
    TrainAI* train = TrainAI::Inst.get();
    if (!train) return;
    const float now = Time::time();
    // Stay contacts repeat on each physics step; the window turns that into at most five hits a
    // second.
    if (now < _time) return;
    // One window for every contact, whatever it touches.
    _time = now + 0.2f;
    GameObject& other = collision.gameObject();
    // A train at or below CollideSpeed neither hurts nor throws zombies.
    if (!other.CompareTag("Zombie") || !train->IsCollide()) return;
    if (auto* zombie = other.GetComponent<ZombieAI>())
        zombie->Hit(train->Speed);
    else
        Log::Error(other.name);
    // The hit may just have killed the zombie, but its object lasts until the destruction lands,
    // so it can still be read and pushed.
    Rigidbody* body = collision.rigidbody ? collision.rigidbody : other.GetComponent<Rigidbody>();
    if (!body) return;
    // Thrown sideways, away from the train.
    const Vector3 at = other.transform().position();
    // An explosion pushes away from its centre, so the centre goes one unit to the train's side:
    // with the train at x = 0 and a zombie at x = 2 it lies at x = 1 and pushes towards +x. Equal
    // x counts as the left side and pushes towards -x.
    const Vector3 side = at.x > train->transform().position().x ? Vector3(-1, 0, 0) : Vector3(1, 0, 0);
    body->AddExplosionForce(train->Speed * 30, at + side, 1, 0, ForceMode::Force);
}
