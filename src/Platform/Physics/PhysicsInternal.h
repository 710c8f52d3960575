#pragma once
// Bullet-side bookkeeping shared by the physics sources; nothing outside src/Platform/Physics includes it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Physics/Collider.h"
#include "Platform/Physics/ColliderGeometry.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"

struct Proxy;
struct BodyEntry;

struct ColliderEntry {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, read every step
    PhysicsWorld* world = nullptr;
    uint32_t serial = 0;      // registration order: pairs are keyed and reported by it
    uint32_t generation = 0;  // unique per registration; events carry it to spot stale colliders
    size_t index = 0;         // in Impl::colliders
    bool dirty = true;
    // What the Bullet side was built from.
    ColliderShape shape;
    Vector3 scale;
    bool trigger = false;
    const Transform* parent = nullptr;
    std::string reported;  // the last problem logged, so each is logged once
    bool nanReported = false;
    Proxy* proxy = nullptr;  // its own Bullet object (everything but parts of dynamic bodies), in storage
    std::unique_ptr<Proxy> storage;  // kept with the entry when it is reused
    WorldShape worldShape;           // where it was after the step numbered shapeStep
    uint64_t shapeStep = 0;
    uint64_t shapeChangedAt = 0;  // the first step to collect pairs on the current worldShape
    BodyEntry* body = nullptr;    // part of this dynamic body's compound shape
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    PhysicsWorld* world = nullptr;
    size_t index = 0;
    bool dirty = true;
    bool simulated = false;  // dynamic with a valid mass
    Proxy* proxy = nullptr;
    // Settings the body was built with.
    bool kinematic = false;
    float mass = 0, drag = 0, angularDrag = 0;
    bool useGravity = true, freezeRotation = false;
    int constraints = 0;
    std::string reported;
    std::unique_ptr<Proxy> storage;  // for proxy, kept with the entry when it is reused
};

// What a shape of Bullet's was made from: shapes of equal description are interchangeable.
struct ShapeKey {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 halfExtents;
    float radius = 0, halfSegment = 0;
    int axis = 1;
    bool compound = false;  // a dynamic body's compound: never reused
    bool operator==(const ShapeKey&) const = default;
};

// A collider's or body's Bullet object. Its storage belongs to the entry and outlives it: the Bullet
// object is made anew in place, the shape is kept while the description stays the same, the lists keep
// their capacity.
struct Proxy {
    std::optional<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;
    ShapeKey shapeKey;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<ShapeKey> childKeys;
    ColliderEntry* collider = nullptr;     // followers: the collider
    BodyEntry* owner = nullptr;            // dynamic bodies: their rigid body
    std::vector<ColliderEntry*> children;  // dynamic bodies: compound child index → collider
    bool compound = false;                 // dynamic bodies: false when the one child is the shape itself
    std::vector<glm::mat4> childOffsets;   // dynamic bodies: child transform relative to the body
    const GameObject* root = nullptr;      // colliders with the same root never pair
    bool trigger = false;
    bool moving = false;
    bool velocityMode = false;  // moves give Bullet a velocity (kinematic bodies, controllers)
    bool ridesBody = false;     // follows a dynamic body (a trigger on it): synced again after the step
    bool inWorld = false;
    bool parked = false;  // left the world while its transform is not finite
    bool synced = false;
    glm::mat4 syncedMatrix{1.0f};
    btVector3 com{0, 0, 0};  // dynamic bodies: centre of mass in the body's frame
    int group = 0, mask = 0;
    size_t index = 0;  // in Impl::proxies

    ColliderEntry* ChildAt(int i) const {
        if (!compound) return children.empty() ? nullptr : children[0];
        return i >= 0 && size_t(i) < children.size() ? children[size_t(i)] : nullptr;
    }
};

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Access for Rigidbody's members.
btRigidBody* SimulatedBody(const Rigidbody& rb);
