/*
 * Forwards the global physics calls to the current physics world. Without one, rays hit nothing,
 * setting gravity has no effect and reading it gives a default of 9.81 downwards.
 */
#include "Platform/Physics/Physics.h"

#include "Platform/Physics/Collider.h"
#include "Platform/Physics/PhysicsWorld.h"

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
// Unlike rigidbody(), this needs a hit with a collider.
Transform& RaycastHit::transform() const { return collider->transform(); }

namespace Physics {

Vector3 gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(Vector3 g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Raycast(ray, maxDistance) : std::nullopt;
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    auto h = Raycast(ray, maxDistance);
    // On a miss the caller's hit keeps its previous contents, so the return value must be checked
    // first.
    if (h) hit = *h;
    return h.has_value();
}

}  // namespace Physics
