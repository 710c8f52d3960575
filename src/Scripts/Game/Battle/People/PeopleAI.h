#pragma once
// A civilian's walk: straight at the nearest soldier as it stood on the civilian's first frame (Defence
// stage), or after the train (Train stage), left behind once the train is 100 units past.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class PeopleAI : public Behaviour {
public:
    static constexpr float Speed = 3;

    void Start() override;
    void Update() override;

    void Hit();
    Vector3 target() const { return _target; }

private:
    Vector3 NearestSoldier() const;

    Vector3 _target;
};
