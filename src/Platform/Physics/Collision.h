#pragma once
#include <vector>

#include "Platform/Math/Math.h"

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider towards the one receiving the callback
    float separation = 0;  // negative while the shapes overlap
};

// What a behaviour learns in OnCollisionStay: the collider it touches and how.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its rigid body, if it has one
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // the other body's velocity minus this one's
    Vector3 impulse;           // applied by the solver to resolve this contact in the last step

    GameObject& gameObject() const;
    Transform& transform() const;
};
