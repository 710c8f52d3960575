/*
 * Turns held input into an aim point and a fire flag, and adds soldiers to the squad. Each physics
 * step clears Fire and raises it again only if a press outside the UI casts a camera ray that hits
 * something; otherwise the marker keeps its last place. CreateSoldier clones a roster avatar into
 * the container that Start looks up, so it adds nobody before Start has run.
 */
#include "Scripts/Game/Battle/PlayerControl.h"

#include <algorithm>

#include "Platform/Core/Log.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/EventSystem.h"
#include "Scripts/Game/Battle/Soldier/SoldierAI.h"
#include "Scripts/Game/Battle/Soldier/SoldierCollider.h"
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(PlayerControl);

namespace {

constexpr float kAimRayLength = 100;
constexpr float kAimMinX = 20;

bool Pressing() { return Input::GetMouseButton(0) || Input::touchCount() > 0; }

Vector2 PointerPosition() {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    const Vector3 m = Input::mousePosition();
    return {m.x, m.y};
}

}  // namespace

void PlayerControl::Start() {
    Inst = this;
    ShootPosition = transform().Find("Shoot");
    _soldiers = transform().Find("Soldiers");
}

void PlayerControl::FixedUpdate() {
    Fire = false;
    if (!Pressing() || EventSystem::IsPointerOverGameObject()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(PointerPosition()), hit, kAimRayLength)) return;
    // The marker is held at x 20 or more and at height 0: a hit at (5, 2, 40) puts it at (20, 0,
    // 40).
    if (Transform* shoot = ShootPosition.get())
        shoot->SetPosition({std::max(hit.point.x, kAimMinX), 0, hit.point.z});
    Fire = true;
}

int PlayerControl::CreateSoldier(int index) {
    Transform* container = _soldiers.get();
    // A result of 0 covers failure as well as success; 1 is kept for a full squad.
    if (!container) return 0;
    if (container->childCount() > MaxSoldier) {
        Log::Info("超出士兵数量");
        return 1;
    }
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!prefabs) {
        Log::Error("");
        return 0;
    }
    if (index == -1) {
        Log::Info("CreateSoldier-1");
        index = 0;
    }
    GameObject* avatar = prefabs->Avatar(index);
    if (!avatar) {
        Log::Error("");
        return 0;
    }
    GameObject& soldier = Instantiate(*avatar);
    // Nothing arranges the squad: the soldier stands where its template stands.
    soldier.transform().SetParent(container, true);
    // Runs after −1 has been turned into 0, so −1 is never stored as a role.
    if (auto* ai = soldier.GetComponent<SoldierAI>()) ai->RoleType = index;
    if (!soldier.GetComponent<SoldierCollider>()) soldier.AddComponent<SoldierCollider>();
    return 0;
}

int PlayerControl::GetSoldierCount() const { return _soldiers ? _soldiers->childCount() : 0; }
