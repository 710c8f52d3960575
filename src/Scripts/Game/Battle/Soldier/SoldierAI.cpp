/*
 * Turns a squad soldier and fires its volleys, both from the physics step and both towards
 * PlayerControl's ShootPosition. PzFire keeps the cooldown and calls PzCast per muzzle; PzCast
 * draws on the shared ammunition, takes a bullet from SoldierBullets, aims it and adds a flash.
 * RoleType picks the bullet prefab and is handed on to the bullet, where ZombieAI reads it to
 * release chain links of the same kind.
 */
#include "Scripts/Game/Battle/Soldier/SoldierAI.h"

#include <cmath>

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullet.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"
#include "Scripts/Game/Battle/PlayerControl.h"
#include "Scripts/Game/Battle/Soldier/SoldierFireFx.h"
#include "Scripts/Game/Battle/Soldier/SoldierFires.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/FireProgress.h"

REGISTER_COMPONENT(SoldierAI);

namespace {

// Soldiers stand still for the opening seconds of the stage.
constexpr float kTurnAfter = 4;
// The share of the aim's heading a soldier turns towards, from its rest heading along +x.
constexpr float kTurnShare = 0.25f;
constexpr float kRestHeading = 90;
// Every third soldier of the squad draws from the ammunition bar.
constexpr int kPayingEvery = 3;

// Degrees about the vertical axis, 0 to 360, 0 along +z and 90 along +x.
float Heading(Vector3 d) {
    // atan2 gives -180 to 180, so a direction along -x comes out as -90 and is returned as 270.
    float deg = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    return deg < 0 ? deg + 360 : deg;
}

Transform* AimMarker() {
    PlayerControl* control = PlayerControl::Inst.get();
    return control ? control->ShootPosition.get() : nullptr;
}

}  // namespace

// A random delay of up to a second keeps soldiers that start together from firing in unison.
void SoldierAI::Start() { _fireCoolingTime = Time::time() + Random::Range(0.0f, 1.0f); }

void SoldierAI::FixedUpdate() {
    TurnToAim();
    if (PlayerControl* control = PlayerControl::Inst.get(); control && control->Fire) PzFire();
}

void SoldierAI::TurnToAim() {
    Transform* aim = AimMarker();
    if (!aim || Time::time() <= kTurnAfter) return;
    const float yaw = Heading(aim->position() - transform().position());
    // An aim along +z has yaw 0 and gives (0 - 90) * 0.25 + 90 = 67.5; an aim along +x leaves the
    // soldier at 90.
    transform().SetRotation(Quaternion::Euler(0, (yaw - kRestHeading) * kTurnShare + kRestHeading, 0));
}

void SoldierAI::PzFire() {
    const float now = Time::time();
    if (_fireCoolingTime > now) return;
    // The cooldown starts before any shot is tried, so a volley that fails waits FireTime too and
    // its errors are not logged on each step.
    _fireCoolingTime = now + FireTime;
    GameObject* bullet = PrefabList::Inst ? PrefabList::Inst->Bullet(RoleType) : nullptr;
    if (Transform* left = LeftFirePoint.get()) PzCast(bullet, left);
    if (Transform* right = RightFirePoint.get()) PzCast(bullet, right);
}

void SoldierAI::PzCast(GameObject* prefab, Transform* firePosition) {
    if (FireProgress* ammo = FireProgress::Inst.get()) {
        // An empty bar stops the whole squad, not just the soldiers who draw from it. Without a
        // bar, shots are unlimited.
        if (ammo->BulletCount() == 0) return;
        // Sibling indexes 0, 3, 6 and so on pay. The draw is per shot, so a paying soldier with
        // two muzzles uses two rounds a volley.
        if (transform().GetSiblingIndex() % kPayingEvery == 0) ammo->DecBulletCount();
    }
    if (!prefab) {
        Log::Error("prefab null");
        return;
    }
    Transform* aim = AimMarker();
    if (!aim) {
        Log::Error("ShootPosition is null");
        return;
    }
    GameObject* go = SoldierBullets::Take(*prefab);
    if (!go) return;
    Transform& t = go->transform();
    // Must come before Fire, whose target height is read back from this position.
    t.SetPosition(firePosition->position());
    if (auto* bullet = go->GetComponent<SoldierBullet>()) {
        const Vector3 target = aim->position();
        // Level flight: the bullet keeps its muzzle's height.
        bullet->Fire({target.x, t.position().y, target.z});
        bullet->RoleType = RoleType;
    } else {
        Log::Error("");
    }
    ShowFireFx(firePosition);
}

void SoldierAI::ShowFireFx(Transform* firePosition) {
    GameObject* prefab = PrefabList::Inst ? PrefabList::Inst->FireFx.get() : nullptr;
    GameObject* fx = prefab ? BattlePool::Spawn(prefab) : nullptr;
    if (!fx) {
        Log::Error("");
        return;
    }
    Transform& t = fx->transform();
    if (SoldierFires* holder = SoldierFires::Inst.get()) t.SetParent(&holder->transform(), true);
    t.SetPosition(firePosition->position());
    // SoldierFireFx does not clear Target itself, so a reused flash needs its new muzzle here or
    // it could follow the old one.
    if (auto* flash = fx->GetComponent<SoldierFireFx>()) flash->Target = firePosition;
}
