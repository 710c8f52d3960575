#pragma once
// What the train meets: obstacles end the stage, curved rail pieces steer it, civilians are picked up
// and zombies run over (at most one contact per 0.2 seconds of game clock, whatever it touches).
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class TrainCollider : public Behaviour {
public:
    // The curved rail piece steered by: the last one entered, kept until the train has left them all.
    Ref<Transform> Turning;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionStay(Collision& collision) override;

    // The pick-up effect at the civilian's place.
    void ShowPeopleTake(Transform& pos);

    int turningCount() const { return _turningCount; }

    static void Reflect(Fields<TrainCollider>&) {}

private:
    int _turningCount = 0;
    float _time = 0;
};
