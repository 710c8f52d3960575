/*
 * Turns a zombie's trigger contacts into game events and keeps physics pushes from throwing it.
 * Contacts are told apart by object name: a "people" object is replaced by a zombie at the same
 * place, a "soldier" object ends the stage. The spawner, the interface and the effect's prefab are
 * looked up at the moment of contact, and a step whose helper is absent is skipped.
 */
#include "Scripts/Game/Battle/Zombie/ZombieCollider.h"

#include "Platform/Core/Log.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/GameUI.h"

REGISTER_COMPONENT(ZombieCollider);

namespace {
// A push faster than this (squared speed) is cut down to a walk.
constexpr float kMaxSqrSpeed = 20;
}  // namespace

void ZombieCollider::Awake() { _rb = GetComponent<Rigidbody>(); }

void ZombieCollider::Update() {
    Rigidbody* rb = _rb.get();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    // The direction is kept and the length becomes 1: (6, 0, 0) has squared speed 36 and turns
    // into (1, 0, 0), while (4, 0, 0) with 16 is left alone.
    if (v.sqrMagnitude() > kMaxSqrSpeed) rb->SetVelocity(v.normalized());
}

void ZombieCollider::OnTriggerEnter(Collider& other) {
    GameObject& obj = other.gameObject();
    if (obj.name.find("people") != std::string::npos) {
        ShowDeadFx(obj.transform());
        // The civilian rises as a zombie of the current wave where it fell.
        if (ZombieCreate* spawner = ZombieCreate::Inst.get())
            spawner->CreateZombie(&obj.transform(), nullptr);
        // Last, because the effect and the spawner both read the position from this object's
        // transform.
        Destroy(obj);
    } else if (obj.name.find("soldier") != std::string::npos) {
        if (GameUI* ui = GameUI::Inst.get()) GameUI::GameOver(&ui->transform());
    }
}

void ZombieCollider::ShowDeadFx(Transform& t) {
    GameObject* prefab = PrefabList::Inst ? PrefabList::Inst->PeopleDeadFx.get() : nullptr;
    GameObject* fx = prefab ? BattlePool::Spawn(prefab) : nullptr;
    if (!fx) {
        Log::Error("");
        return;
    }
    Transform& ft = fx->transform();
    CreatePeoples* peoples = CreatePeoples::Inst.get();
    if (Transform* holder = peoples ? peoples->GetDeadFxs() : nullptr) ft.SetParent(holder, true);
    ft.SetPosition(t.position());
}
