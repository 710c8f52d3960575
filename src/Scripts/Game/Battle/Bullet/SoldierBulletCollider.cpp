#include "Scripts/Game/Battle/Bullet/SoldierBulletCollider.h"

#include "Platform/Core/Log.h"
#include "Platform/Physics/Collider.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullet.h"
#include "Scripts/Game/Battle/Bullet/SoldierBulletBombs.h"
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(SoldierBulletCollider);

void SoldierBulletCollider::OnTriggerEnter(Collider& other) {
    auto* bullet = GetComponent<SoldierBullet>();
    if (!bullet) {
        Log::Error("");
        return;
    }
    GameObject& obj = other.gameObject();
    if (obj.name.find("zombie") == std::string::npos) return;
    auto* zombie = obj.GetComponent<ZombieAI>();
    // A chain bullet passes through the zombie that released it; a soldier's shot passes silently through
    // a zombie-named object that is no zombie.
    if (zombie == bullet->Cast.get()) return;
    if (!zombie) {
        Log::Error(obj.name);
        return;
    }
    // A dead zombie is only waiting to vanish: the bullet flies on.
    if (zombie->IsDead()) return;
    zombie->Hit(*bullet);
    ShowBomb(*bullet);
    BattlePool::Despawn(gameObject());
}

void SoldierBulletCollider::ShowBomb(SoldierBullet& bullet) {
    GameObject* prefab = PrefabList::Inst ? PrefabList::Inst->BulletBoom(bullet.RoleType) : nullptr;
    GameObject* bomb = prefab ? BattlePool::Spawn(prefab) : nullptr;
    if (!bomb) {
        Log::Error("");
        return;
    }
    Transform& t = bomb->transform();
    if (SoldierBulletBombs* holder = SoldierBulletBombs::Inst.get()) t.SetParent(&holder->transform(), true);
    t.SetPosition(bullet.transform().position());
}
