#pragma once
// The wave spawner: after a two-second wait it spawns zombies one at a time in the spawn area, in waves
// separated by a five-second break, with tougher template sets as the waves go on.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class ZombieCreate : public Behaviour {
public:
    static inline Ref<ZombieCreate> Inst;

    // The pause between two spawns is uniform between half of this and all of it (seconds).
    float CreateTime = 0.3f;

    void Start() override;
    void FixedUpdate() override;

    // A zombie at position's position (none: a random point of the spawn area) from templates (none:
    // PrefabList's Zombies), tagged with the current wave. Returns it, or none on failure.
    GameObject* CreateZombie(Transform* position, const std::vector<Ref<GameObject>>* templates);

    Transform* GetZombies() const { return _zombiesParent.get(); }
    Transform* GetDeadFxs() const { return _deadFxs.get(); }
    int roundCount() const { return _roundCount; }
    int createCount() const { return _createCount; }

    static void Reflect(Fields<ZombieCreate>& f) { f("CreateTime", &ZombieCreate::CreateTime); }

private:
    const std::vector<Ref<GameObject>>* WaveTemplates() const;

    Ref<Transform> _zombiesParent;
    Ref<Transform> _bornPos;
    Ref<Transform> _deadFxs;
    float _time = 0;
    int _createCount = 0;
    int _roundCount = 0;
};
