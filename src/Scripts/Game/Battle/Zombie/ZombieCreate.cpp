/*
 * Spawns zombies on a timer checked each fixed step, and offers the same factory to behaviours
 * that want one at a given place. Start looks up the child transforms and sizes the first wave
 * from the level. FixedUpdate counts the wave down and picks templates by round, and CreateZombie
 * instantiates, places and equips the object.
 */
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Instantiate.h"
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCollider.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/GameUI.h"

REGISTER_COMPONENT(ZombieCreate);

namespace {
constexpr float kFirstSpawnDelay = 2;
constexpr float kWaveBreak = 5;
}  // namespace

void ZombieCreate::Start() {
    Inst = this;
    _bornPos = transform().Find("Born");
    _zombiesParent = transform().Find("Zombies");
    _deadFxs = transform().Find("DeadFxs");
    _time = Time::time() + kFirstSpawnDelay;
    // Level 1 gives 11 zombies, level 29 gives 39, and level 30 drops back to 10.
    _createCount = GameUI::GetLevel() % 30 + 10;
    _roundCount = 0;
}

void ZombieCreate::FixedUpdate() {
    const float now = Time::time();
    if (_time > now) return;
    // Counted from now and not from the missed moment, so a long frame causes no burst of catch-up
    // spawns.
    _time = now + Random::Range(CreateTime * 0.5f, CreateTime);
    // A count of 11 lets 11 spawns pass in this round; the twelfth goes below zero and opens the
    // next one.
    if (--_createCount < 0) {
        // The wave's first zombie still comes now, before the break.
        _time = now + kWaveBreak;
        // Uses the round just ended, before the increment: rounds 1, 2, 3 and 4 get 10, 20, 30 and
        // 10, on top of the zombie spawned now.
        _createCount = _roundCount * 10 % 30 + 10;
        ++_roundCount;
    }
    CreateZombie(nullptr, WaveTemplates());
}

const std::vector<Ref<GameObject>>* ZombieCreate::WaveTemplates() const {
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!prefabs) return nullptr;
    switch (_roundCount) {
        case 0:
        case 1:
            return &prefabs->Zombies;
        case 2:
            return &prefabs->Boss1;
        case 3:
            return &prefabs->Boss2;
        default:
            return &prefabs->Boss3;
    }
}

GameObject* ZombieCreate::CreateZombie(Transform* position, const std::vector<Ref<GameObject>>* templates) {
    if (!templates && PrefabList::Inst) templates = &PrefabList::Inst->Zombies;
    if (!templates || templates->empty()) {
        Log::Error("");
        return nullptr;
    }
    GameObject* prefab = (*templates)[size_t(Random::Range(0, int(templates->size())))].get();
    if (!prefab) {
        Log::Error("");
        return nullptr;
    }
    GameObject& zombie = Instantiate(*prefab);
    Transform& t = zombie.transform();
    t.SetParent(_zombiesParent.get(), true);
    if (position) {
        t.SetPosition(position->position());
    } else if (Transform* born = _bornPos.get()) {
        const Vector3 c = born->position();
        // The Born object's scale serves as half extents: a scale of 3 around x = 10 spans 7 to
        // 13.
        const Vector3 half = born->localScale();
        const float x = c.x + Random::Range(-half.x, half.x);
        const float z = c.z + Random::Range(-half.z, half.z);
        t.SetPosition({x, t.position().y, z});
    }
    zombie.AddComponent<ZombieCollider>();
    if (auto* ai = zombie.GetComponent<ZombieAI>()) ai->Round = _roundCount;
    return &zombie;
}
