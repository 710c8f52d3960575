#pragma once
// The train's drive: speed (running towards MaxSpeed, coasting back to MinSpeed), the forward run along
// z, steering along the curved rail piece it is inside, and turning towards that piece's heading.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Rigidbody;
class TrainCollider;

class TrainEngine : public Behaviour {
public:
    static constexpr float MaxSpeed = 10;
    static constexpr float MinSpeed = 5;
    static constexpr float Accelerate = 0.05f;
    static constexpr float Decelerate = 0.1f;

    float Speed = 0;
    float CollideSpeed = 2;

    void Start() override;
    void Update() override;

    // The x the train must have at pos: its own x on straight rail, the curved piece's section otherwise.
    float FindCurveRail(Vector3 pos);
    // Speed > CollideSpeed: the train harms zombies.
    bool IsCollide() const { return Speed > CollideSpeed; }
    // The train is steering along a curved rail piece.
    bool IsTurning() const;

    // The curve point the train turns towards, or none.
    Transform* rotateTarget() const { return _rotate.get(); }

    static void Reflect(Fields<TrainEngine>& f) {
        f("Speed", &TrainEngine::Speed)("CollideSpeed", &TrainEngine::CollideSpeed);
    }

private:
    void TurnToHeading(float dt);
    void UpdateSpeed();
    void Move(float dt);
    bool Running() const;

    Ref<TrainCollider> _collider;
    Ref<Rigidbody> _rigidbody;
    Ref<Transform> _rotate;
    Vector3 _prePos;
};
