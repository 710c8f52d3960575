#pragma once
// The civilian spawner: a civilian every one to two seconds at a random rescue point (Defence stage), or
// at a rescue point ahead of the train (Train stage).
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class CreatePeoples : public Behaviour {
public:
    static inline Ref<CreatePeoples> Inst;

    // The pause between two civilians is uniform between half of this and all of it (seconds).
    float CreateTime = 2;
    // The rescue points: filled by CreatePoint behaviours; the scene data may list more.
    std::vector<Ref<GameObject>> Points;

    void Start() override;
    void FixedUpdate() override;

    // One civilian at pos; returns it, or none on failure.
    GameObject* CreatePeople(Vector3 pos);
    Transform* GetBorn() const { return _born.get(); }
    Transform* GetDeadFxs() const { return _deadFxs.get(); }

    static void Reflect(Fields<CreatePeoples>& f) {
        f("CreateTime", &CreatePeoples::CreateTime)("Points", &CreatePeoples::Points);
    }

private:
    float NextPause() const;
    void SpawnAtAnyPoint();
    void SpawnAheadOf(const Transform& train);

    Ref<Transform> _born;
    Ref<Transform> _deadFxs;
    float _time = 0;
};
