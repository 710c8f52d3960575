/*
 * Joins collider components to the physics world and hands out their geometry. Enabling registers
 * with the current world, and disabling or destroying unregisters through the world recorded in
 * the entry, not the current one. Each concrete collider copies its fields into a local shape,
 * which the bounds and closest-point queries place in the world afresh on each call.
 */
#include "Platform/Physics/Collider.h"

#include "Platform/Core/ComponentCast.h"
#include "Platform/Physics/ColliderGeometry.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/PhysicsInternal.h"
#include "Platform/Physics/Rigidbody.h"

Collider::~Collider() {
    // The entry is null when the collider never registered, for example because no physics world
    // existed when it was enabled.
    if (entry_) entry_->world->Unregister(*this, false);
}

void Collider::OnEnable() {
    // A world without physics (a bare test world) leaves colliders inert.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Register(*this);
}

void Collider::OnDisable() {
    if (entry_) entry_->world->Unregister(*this, true);
}

Bounds Collider::bounds() const {
    WorldShape ws = WorldShapeOf(*this);
    // A shape that cannot be built, such as one of zero size, still gives an empty box at its
    // position.
    return ws.valid() ? ws.bounds() : Bounds(ws.position, Vector3::zero());
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
    WorldShape ws = WorldShapeOf(*this);
    return ws.valid() ? ws.ClosestPoint(p) : ws.position;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and climbs, so a disabled body is passed over
    // in favour of an enabled one on a parent.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

REGISTER_COMPONENT(Collider);
REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
