/*
 * Reuses copies of prefabs instead of creating and destroying them, with one Pool per prefab
 * handle. Spawn takes a waiting copy or makes one tagged with a PoolMember that points back to its
 * pool; Despawn follows that tag, so it needs no prefab. A pool lists only its waiting copies, not
 * those in use.
 */
#include "Scripts/Game/Battle/BattlePool.h"

#include <algorithm>
#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Data/Instantiate.h"

REGISTER_COMPONENT(BattlePool::PoolMember);

BattlePool::Pool::Pool(GameObject& prefab, int initialQty) : _prefab(&prefab) {
    // A negative quantity would become a huge size_t, so it counts as 0.
    _inactive.reserve(size_t(initialQty > 0 ? initialQty : 0));
}

GameObject* BattlePool::Pool::Spawn() {
    GameObject* obj = nullptr;
    // The copy returned last is reused first.
    while (!obj && !_inactive.empty()) {
        GameObject* top = _inactive.back().get();
        _inactive.pop_back();
        // A copy destroyed while it waited (with an earlier scene) is dropped.
        if (top && !top->destroyPending()) obj = top;
    }
    if (!obj) {
        GameObject* prefab = _prefab.get();
        // With the prefab gone, waiting copies can still be handed out, but no new ones can be
        // made.
        if (!prefab) return nullptr;
        obj = &Instantiate(*prefab);
        obj->name = prefab->name + " (" + std::to_string(_nextId) + ")";
        ++_nextId;
        // The copy shares ownership of its pool, so it can still be returned after Clear has
        // emptied the map. Pools must therefore be held by a shared_ptr, as Init does.
        obj->AddComponent<PoolMember>().MyPool = shared_from_this();
    }
    if (auto* member = obj->GetComponent<PoolMember>()) member->inPool = false;
    obj->SetActive(true);
    return obj;
}

void BattlePool::Pool::Despawn(GameObject& obj) {
    auto* member = obj.GetComponent<PoolMember>();
    // A second Despawn is ignored; otherwise the copy would wait twice and be handed to two users.
    if (member && member->inPool) return;
    obj.SetActive(false);
    if (member) member->inPool = true;
    // Once full, room for twice every copy made: handing them all back never grows the stack again.
    if (_inactive.size() == _inactive.capacity())
        _inactive.reserve(std::max(2 * _inactive.capacity(), 2 * size_t(_nextId - 1)));
    _inactive.emplace_back(&obj);
}

void BattlePool::Init(GameObject* prefab, int qty) {
    if (!_pools) _pools = std::make_unique<std::unordered_map<Handle, std::shared_ptr<Pool>>>();
    if (!prefab) return;
    auto& slot = (*_pools)[prefab->handle()];
    // The quantity counts only when the pool is created; later calls keep the existing pool.
    if (!slot) slot = std::make_shared<Pool>(*prefab, qty);
}

void BattlePool::Preload(GameObject* prefab, int qty, Transform* parent) {
    Init(prefab, qty);
    std::vector<GameObject*> taken;
    taken.reserve(size_t(qty > 0 ? qty : 0));
    for (int i = 0; i < qty; ++i) {
        // All copies are taken before any goes back. Returning each at once would make Spawn hand
        // out the same one again, and a quantity of 3 would leave a single copy.
        GameObject* obj = Spawn(prefab);
        if (!obj) break;
        obj->transform().SetParent(parent, true);
        taken.push_back(obj);
    }
    for (GameObject* obj : taken) Despawn(*obj);
}

GameObject* BattlePool::Spawn(GameObject* prefab) {
    // Does nothing for a known prefab, so callers need not call Init first.
    Init(prefab, DefaultPoolSize);
    Pool* pool = Find(prefab);
    return pool ? pool->Spawn() : nullptr;
}

void BattlePool::Despawn(GameObject& obj) {
    auto* member = obj.GetComponent<PoolMember>();
    if (member && member->MyPool) {
        member->MyPool->Despawn(obj);
        return;
    }
    Log::Info("Object '" + obj.name + "' wasn't spawned from a pool. Destroying it instead.");
    Destroy(obj);
}

void BattlePool::Clear() {
    if (_pools) _pools->clear();
}

BattlePool::Pool* BattlePool::Find(const GameObject* prefab) {
    if (!_pools || !prefab) return nullptr;
    auto it = _pools->find(prefab->handle());
    return it == _pools->end() ? nullptr : it->second.get();
}
