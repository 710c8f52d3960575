#pragma once
#include "Platform/Physics/Collider.h"

namespace CollisionFlags {
enum : int { None = 0, Sides = 1, Above = 2, Below = 4 };
}

// An upright capsule moved only by Move: it slides along whatever solid collider it meets, climbs
// ledges up to stepOffset and slopes up to slopeLimit. Other bodies meet it as a kinematic body.
// A disabled controller collides with nothing and Move does nothing.
class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;  // gap kept to surfaces
    float minMoveDistance = 0.0f;

    ColliderShape shape() const override;

    // Returns the CollisionFlags of this move.
    int Move(Vector3 motion);
    // Moves by speed × delta time along the ground with gravity applied; returns isGrounded.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }

    static void Reflect(Fields<CharacterController>& f) {
        f("radius", &CharacterController::radius)("height", &CharacterController::height);
        f("slopeLimit", &CharacterController::slopeLimit)("stepOffset", &CharacterController::stepOffset);
        f("skinWidth", &CharacterController::skinWidth)("minMoveDistance",
                                                        &CharacterController::minMoveDistance);
    }

private:
    bool grounded_ = false;
    int flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;
};
