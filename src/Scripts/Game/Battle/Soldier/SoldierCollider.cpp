/*
 * Turns a touching civilian into a soldier, telling contacts apart by object name.
 */
#include "Scripts/Game/Battle/Soldier/SoldierCollider.h"

#include "Platform/Physics/Collider.h"
#include "Scripts/Game/Battle/PlayerControl.h"

REGISTER_COMPONENT(SoldierCollider);

void SoldierCollider::OnTriggerEnter(Collider& other) {
    GameObject& obj = other.gameObject();
    // A zombie's own contact ends the stage.
    if (obj.name.find("zombie") != std::string::npos) return;
    // Matches anywhere in the name, so numbered or cloned copies count too; a name holding both
    // words was already taken as a zombie.
    if (obj.name.find("people") == std::string::npos) return;
    Destroy(obj);
    if (PlayerControl* control = PlayerControl::Inst.get()) control->CreateSoldier(-1);
}
