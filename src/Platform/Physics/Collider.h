#pragma once
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Bounds.h"

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

// Marks components that move their object's colliders (navigation agents): colliders below one count
// as moving, so they report triggers even without a rigid body.
class ColliderMover {
public:
    virtual ~ColliderMover() = default;
    virtual bool movesColliders() const = 0;
};

// The shape of a collider in its object's local space, before scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule: total height, caps included
    int axis = 1;           // capsule: 0 x, 1 y, 2 z
    bool upright = false;   // character controllers ignore their object's rotation
    bool operator==(const ColliderShape&) const = default;
};

// Base of every collider. Colliders follow their object's transform (scale applies); the physics world
// builds them lazily, so fields may be set right after AddComponent.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vector3 center;

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual ColliderShape shape() const = 0;
    // World-space box around the shape, straight from the transform (valid before any physics step).
    Bounds bounds() const;
    // The rigid body this collider belongs to: the nearest enabled one on its object or above.
    Rigidbody* attachedRigidbody() const;
    // Closest point of the shape to p (p itself when inside); used for explosion falloff.
    Vector3 ClosestPoint(Vector3 p) const;

    static void Reflect(Fields<Collider>& f) {
        f("isTrigger", &Collider::isTrigger)("center", &Collider::center);
    }

private:
    friend class PhysicsWorld;
    ColliderEntry* entry_ = nullptr;  // owned by the physics world while registered
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    ColliderShape shape() const override;

    static void Reflect(Fields<BoxCollider>& f) { f("size", &BoxCollider::size); }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override;

    static void Reflect(Fields<SphereCollider>& f) { f("radius", &SphereCollider::radius); }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // the axis the capsule lies along: 0 x, 1 y, 2 z
    ColliderShape shape() const override;

    static void Reflect(Fields<CapsuleCollider>& f) {
        f("radius", &CapsuleCollider::radius)("height", &CapsuleCollider::height)(
            "direction", &CapsuleCollider::direction);
    }
};
