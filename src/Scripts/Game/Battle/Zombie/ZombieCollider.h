#pragma once
// Added to every spawned zombie: a civilian it touches dies and rises as a zombie, a soldier it touches
// loses the stage; pushes never carry it off fast.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Rigidbody;

class ZombieCollider : public Behaviour {
public:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // A civilian's death effect at t.
    void ShowDeadFx(Transform& t);

private:
    Ref<Rigidbody> _rb;
};
