#pragma once
#include <optional>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

struct BodyEntry;
class btRigidBody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

// A body the physics world moves: dynamic (gravity, forces, contacts) or kinematic (moved by requested
// moves, pushing dynamic bodies aside). Its shape is the non-trigger colliders on its object and below.
// A behaviour only so that the engine tells it when it comes and goes; a disabled rigid body is detached.
class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    int constraints = RigidbodyConstraints::None;  // RigidbodyConstraints bits

    static void Reflect(Fields<Rigidbody>& f) {
        f("mass", &Rigidbody::mass)("drag", &Rigidbody::drag)("angularDrag", &Rigidbody::angularDrag);
        f("isKinematic", &Rigidbody::isKinematic)("useGravity", &Rigidbody::useGravity);
        f("freezeRotation", &Rigidbody::freezeRotation)("constraints", &Rigidbody::constraints);
    }

    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;

    // Dynamic bodies: the simulated velocity. Kinematic bodies: the speed of their last requested move.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    // Kinematic: reached at the next physics step. Dynamic: placed there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Forces act in the next physics step; kinematic bodies ignore them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Pushes from position, scaled by 1 - d / radius with d measured to the nearest point of this body's
    // colliders; nothing beyond the radius (a radius of 0 reaches everywhere at full strength). The push
    // points from the explosion (lowered by upwards) to the centre of mass.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwards = 0,
                           ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    friend btRigidBody* SimulatedBody(const Rigidbody& rb);
    BodyEntry* entry_ = nullptr;
    // Requests that wait for the next step (also before the world has built the body).
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    Vector3 pendingForce_;   // newtons, for the next step
    Vector3 pendingDeltaV_;  // impulses and velocity changes
    std::optional<Vector3> setVelocity_, setAngularVelocity_;
    Vector3 kinematicVelocity_;
};
