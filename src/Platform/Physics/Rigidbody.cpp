/*
 * Holds the requests game code makes of a rigid body and answers for its velocity and pose.
 * Velocities go straight to the simulated body when there is one and otherwise wait in
 * setVelocity_ and setAngularVelocity_. Moves and forces are only stored here; ApplyRequestedMoves
 * and ApplyForces in the physics world consume and clear them. Vectors and rotations that are not
 * finite are logged and dropped before they can reach the simulation.
 */
#include "Platform/Physics/Rigidbody.h"

#include <fmt/format.h>

#include <cmath>

#include "Platform/Core/Log.h"
#include "Platform/Physics/PhysicsInternal.h"

REGISTER_COMPONENT(Rigidbody);

namespace {
bool FiniteQ(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Returns true in every case, so that callers can test, log and leave in a single condition.
bool Refuse(const Rigidbody& rb, const char* what, const std::string& value) {
    Log::Error(
        fmt::format("Rigidbody on {}: {} {} is not finite; ignored", rb.transform().Path(), what, value));
    return true;
}
}  // namespace

// Keeps the world from holding an entry for a destroyed component; a null entry_ means there is
// nothing to undo.
Rigidbody::~Rigidbody() {
    if (entry_) entry_->world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Register(*this);
}

void Rigidbody::OnDisable() {
    if (entry_) entry_->world->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
    if (isKinematic) return kinematicVelocity_;
    // A velocity still waiting to be applied wins, so reading after SetVelocity gives back what
    // was set.
    if (setVelocity_) return *setVelocity_;
    if (btRigidBody* b = SimulatedBody(*this)) return FromBt(b->getLinearVelocity());
    return Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!v.isFinite() && Refuse(*this, "velocity", ToString(v))) return;
    if (btRigidBody* b = SimulatedBody(*this)) {
        // The factor scales each axis, so an axis with factor 0 gets no velocity.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        return;
    }
    setVelocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    if (setAngularVelocity_) return *setAngularVelocity_;
    if (btRigidBody* b = SimulatedBody(*this)) return FromBt(b->getAngularVelocity());
    return Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!w.isFinite() && Refuse(*this, "angular velocity", ToString(w))) return;
    if (btRigidBody* b = SimulatedBody(*this)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        return;
    }
    setAngularVelocity_ = w;
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = SimulatedBody(*this)) return FromBt(b->getCenterOfMassPosition());
    return transform().position();
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!p.isFinite() && Refuse(*this, "MovePosition target", ToString(p))) return;
    // The last request before a step wins; the transform does not change until then.
    movePosition_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!FiniteQ(q) && Refuse(*this, "MoveRotation target", "")) return;
    moveRotation_ = q.normalized();
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (!f.isFinite() && Refuse(*this, "force", ToString(f))) return;
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += f;
            break;
        case ForceMode::Acceleration:
            // Multiplied by the mass now because the simulation divides by it later: 3 on a mass
            // of 2 is stored as a force of 6 and accelerates by 3.
            pendingForce_ += f * mass;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 changes the velocity by 5. A mass of zero or less
            // drops the impulse instead of dividing by it.
            if (mass > 0) pendingDeltaV_ += f / mass;
            break;
        case ForceMode::VelocityChange:
            pendingDeltaV_ += f;
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, Vector3 at, float radius, float upwards, ForceMode mode) {
    if (!std::isfinite(force) || !at.isFinite() || !std::isfinite(radius) || !std::isfinite(upwards)) {
        Refuse(*this, "explosion at", ToString(at));
        return;
    }
    if (isKinematic) return;
    // Distance to the body: to the nearest point of its solid colliders, or its centre without any.
    float distance = Physics::Infinity;
    // A collider further down may belong to another rigid body, hence the check of
    // attachedRigidbody.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
        if (!c->isTrigger && c->isActiveAndEnabled() && c->attachedRigidbody() == this)
            distance = std::min(distance, (c->ClosestPoint(at) - at).magnitude());
    const Vector3 centre = worldCenterOfMass();
    // Still infinite means that no collider counted.
    if (distance == Physics::Infinity) distance = (centre - at).magnitude();
    float falloff = 1.0f;
    if (radius > 0) {
        if (distance >= radius) return;
        // At distance 1 with radius 4 the push keeps 0.75 of its force.
        falloff = 1.0f - distance / radius;
    }
    // Lowering the source tilts the push up: from the origin with upwards 1, a centre at (2, 0, 0)
    // is pushed along (2, 1, 0). If source and centre coincide, the push goes straight up.
    Vector3 direction = centre - (at - Vector3(0, upwards, 0));
    direction = direction.sqrMagnitude() > 1e-12f ? direction.normalized() : Vector3::up();
    AddForce(direction * (force * falloff), mode);
}
