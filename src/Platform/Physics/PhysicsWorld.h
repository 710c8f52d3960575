#pragma once
// One Bullet world per scene, stepped in the fixed step. Before each step the transforms that moved are
// copied into Bullet (kinematic moves land now); after it the dynamic bodies are copied back out and the
// overlap pairs are diffed into trigger and contact callbacks. docs/ARCHITECTURE.md (Physics) has the
// exact rules.
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Core/World.h"
#include "Platform/Physics/Physics.h"

class CharacterController;

class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld* Of(const World& world) { return world.GetSubsystem<PhysicsWorld>(); }
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);
    // Copies moved transforms into Bullet; queries do it themselves.
    void SyncTransforms();

    // Capsule queries for character controllers: solid colliders only, the controller's own object excluded.
    struct SweepHit {
        float fraction = 1;
        Vector3 normal;
        Collider* collider = nullptr;
    };
    // A move makes many queries with nothing moving in between: it syncs once itself and asks with sync
    // false. The capsule of a size is kept from query to query.
    std::optional<SweepHit> SweepCapsule(const CharacterController& self, Vector3 from, Vector3 to,
                                         float radius, float halfSegment, bool sync = true);
    struct Penetration {
        Vector3 normal;  // direction that frees the capsule
        float depth = 0;
    };
    std::vector<Penetration> CapsulePenetrations(const CharacterController& self, Vector3 center,
                                                 float radius, float halfSegment, bool sync = true);

    // Bookkeeping, called by the components.
    void Register(Collider& c);
    void Unregister(Collider& c, bool deliverExits);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    bool IsRegistered(const Collider& c) const;
    // Something that decides whether colliders move (rigid body, agent) came or went below root.
    void MoversChanged(GameObject& root);

    // Enabled colliders, in registration order.
    std::vector<Collider*> colliders() const;
    size_t bodyCount() const;  // Bullet objects, for tests and the debug view

    struct Impl;

private:
    friend class Rigidbody;
    // Before impl_: the Bullet world reads it when it is made.
    Vector3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};
