#pragma once
// The Bullet world behind PhysicsWorld, shared by its sources: PhysicsWorld.cpp (the interface, the
// order of a step), PhysicsWorldBodies.cpp (which colliders form which Bullet objects), PhysicsWorldSync.cpp
// (transforms in and out), PhysicsWorldEvents.cpp (pairs and their callbacks), PhysicsWorldQueries.cpp.
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Physics/Collision.h"
#include "Platform/Physics/PairIndex.h"
#include "Platform/Physics/PhysicsInternal.h"
#include "Platform/Physics/PhysicsWorld.h"

// Collision groups: moving objects meet everything, fixed ones meet only moving ones.
inline constexpr int kMoving = 1 << 0;
inline constexpr int kFixed = 1 << 1;
inline constexpr int kAllGroups = -1;

inline bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

inline bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q.normalized()), ToBt(p)); }

inline std::string Describe(const Component& c) {
    return fmt::format("{} on {}", c.type().name, c.transform().Path());
}

// A collider's object or one above it is waiting for its destruction at the end of the frame.
inline bool PendingDestroy(const Collider& c) {
    if (c.destroyPending()) return true;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().destroyPending()) return true;
    return false;
}

// What a collider's Bullet object tells of it without a look at its Proxy, for the passes over every pair:
// user index 2 holds these marks, user index the step that first sees its shape (low 32 bits of
// ColliderEntry::shapeChangedAt). Bullet's own objects have -1 in both.
inline constexpr int kTriggerMark = 1 << 0;
inline constexpr int kPartsMark = 1 << 1;  // a dynamic body's Bullet object, made of its colliders

inline Proxy* ProxyOf(const btCollisionObject* o) { return static_cast<Proxy*>(o->getUserPointer()); }
inline Proxy* ProxyOf(const btBroadphaseProxy* p) {
    return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Pairs where both sides stand still, or that share a root, never reach the narrow phase; solid pairs
// only matter when one side is dynamic.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<Proxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<Proxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return true;
        if (a->root == b->root) return false;
        return a->trigger || b->trigger || a->owner || b->owner;
    }
};

// Bullet files the box of every active object again each step, moved or not, which keeps a standing
// mover among the recently moved objects that the step's pair search walks against everything. A box
// that is the one filed already is left alone, so that a standing mover settles with the fixed objects.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

// Keeps trigger pairs out of the narrow phase (PhysicsWorldEvents.cpp).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// The capsule of a controller's queries, kept while controllers of that size move.
struct QueryShape {
    float radius, halfSegment;
    std::unique_ptr<btConvexShape> shape;
};

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<Proxy*> proxies;  // in their entries' storage
    // Pooled bullets and effects switch their colliders on and off all the time: what a collider or body
    // leaves behind is kept for the next one, so that switching allocates nothing.
    std::vector<std::unique_ptr<ColliderEntry>> freeColliders;
    std::vector<std::unique_ptr<BodyEntry>> freeBodies;
    struct ShapeShelf {
        ShapeKey key;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
    };
    std::vector<ShapeShelf> shapeShelves;
    size_t shelvedShapes = 0;
    // Bounds for scenes whose shapes keep changing (a collider scaled every step): beyond them a shape
    // that goes is freed.
    static constexpr size_t kMaxShelves = 64;
    static constexpr size_t kMaxShelvedShapes = 1024;
    uint32_t nextSerial = 1;
    uint32_t nextGeneration = 1;
    uint64_t stepCount = 0;
    bool anyDirty = false;
    float stepDt = TimeState::fixedDeltaTime;

    // Trigger pairs overlapping after the last step, in no order; liveIndex finds them by key.
    struct LivePair {
        uint64_t key;
        Collider* a;
        Collider* b;
        uint32_t genA;
        uint32_t genB;
        uint32_t seenStep = 0;  // found overlapping then (pairs of dynamic bodies' parts and rare cases)
        int bulletPair = -1;    // new pairs: where the step found them in Bullet's pair array
        // Which sides heard OnTriggerEnter: only they hear the matching exit.
        bool enteredA = false, enteredB = false;
    };
    std::vector<LivePair> live;
    PairIndex liveIndex;
    // Pairs of colliders with a Bullet object each are one Bullet pair each; such a pair found live and
    // overlapping by a step carries that step's number (m_internalTmpValue, which Bullet zeroes when it
    // makes a pair and never reads), so that the next step knows it without looking it up.
    size_t liveSeen = 0;         // live pairs found overlapping this step
    std::vector<uint64_t> gone;  // keys of live pairs found apart this step

    // Colliders by pointer and generation, not by entry: a callback may switch a collider off, which frees
    // its entry while later contacts of the same step still name it.
    struct RawContact {
        uint64_t key;
        uint32_t order;  // found n-th this step: equal keys keep that order
        Collider* a;     // the side with the lower serial
        uint32_t genA;
        Collider* b;
        uint32_t genB;
        ContactPoint point;  // seen from a
        Vector3 impulseOnA;
        Vector3 velA, velB;
    };
    // rawTriggers: pairs found overlapping this step that were not live.
    std::vector<LivePair> rawTriggers, enters, exits;
    std::vector<RawContact> rawContacts;
    // Pairs a leaving collider ended, while their exits are delivered (a callback's own leavers stack on
    // top).
    std::vector<LivePair> ended;
    std::vector<QueryShape> queryShapes;

    explicit Impl(PhysicsWorld& o);
    ~Impl();

    // Structure (PhysicsWorldBodies.cpp): which colliders form which Bullet objects.
    Proxy& NewProxy(std::unique_ptr<Proxy>& storage);
    // A shape of that description: a shelved one when there is one.
    std::unique_ptr<btCollisionShape> ShelvedOrNew(const WorldShape& ws, const ShapeKey& key);
    std::unique_ptr<btCollisionShape> TakeShape(const WorldShape& ws, ShapeKey& key);
    // The proxy's own shape when it has that description still.
    void TakeShape(const WorldShape& ws, Proxy& p);
    void ShelveShape(std::unique_ptr<btCollisionShape> shape, const ShapeKey& key);
    // The proxy's Bullet object goes; its storage and its own shape wait for the next one.
    void Recycle(Proxy& p);
    void AddToWorld(Proxy& p);
    void RemoveFromWorld(Proxy& p);
    void DestroyProxy(Proxy* p);
    void ReportOnce(std::string& last, const std::string& text);
    bool ColliderChanged(ColliderEntry& e);
    bool BodyChanged(BodyEntry& b);
    void MarkSubtreeDirty(GameObject& root);
    bool IsOurs(const Collider& c) const;
    void DetachFromBody(ColliderEntry& e);
    void Refresh();
    bool ValidMass(BodyEntry& b);
    void RebuildCollider(ColliderEntry& e);
    // A collider below a dynamic body that moved relative to it reshapes the body.
    bool ChildrenMoved(Proxy& p);
    void RebuildBody(BodyEntry& b);
    void ApplyGravity(Proxy& p);

    // How the broadphase searches pairs. The order it finds them in is the order the solver meets
    // their contacts, which only matters while a body is dynamic: then the search is deferred to the
    // step, tree against tree, as it always was. Without one the order matters to nothing (trigger
    // pairs are reported by key), and a box searches as it is re-filed, so that a crowd walking
    // together is not searched again pair by pair every step.
    bool AnyDynamic() const;
    // Deferred from now on when a body is dynamic (safe at any time: the step searches whatever moved).
    void DeferSearchIfDynamic();
    // Right after the step's own search, when nothing re-filed waits for a search.
    void SearchForNextStep();

    // Transforms in and out (PhysicsWorldSync.cpp).
    void ApplyRequestedMoves(float dt);
    // beforeStep: the step that follows updates the boxes of active objects itself.
    void SyncProxy(Proxy& p, bool beforeStep, bool afterStep = false);
    void SyncProxies(bool beforeStep);
    void SyncAll();
    void ApplyForces();
    // The step's pair search has run: a box re-filed now finds its new pairs at once, so that the pairs
    // collected after the step see where the dynamic bodies ended up.
    // (A box just added to the world has not searched at all: `added`.)
    void RefileAfterStep(btRigidBody& body, bool added = false);
    void WriteBack();

    // Pairs and their callbacks (PhysicsWorldEvents.cpp).
    static Vector3 VelocityOf(const Proxy& p) { return FromBt(p.body->getLinearVelocity()); }
    // The collider's shape in the world after this step, made once per step.
    const WorldShape& ShapeNow(ColliderEntry& e);
    // Calls fn for each collider a Bullet object stands for.
    template <class F>
    static void ForEachColliderOf(Proxy& p, F&& fn) {
        if (!p.owner) {
            if (p.collider) fn(*p.collider);
            return;
        }
        for (ColliderEntry* e : p.children)
            if (e) fn(*e);
    }
    void CollectTriggers();
    void CollectTrigger(btBroadphasePair& pair, int index, ColliderEntry& ea, ColliderEntry& eb);
    void CollectPartTrigger(ColliderEntry& ea, ColliderEntry& eb);
    // Live pairs that the step found through their Bullet pair alone are marked seen.
    void MarkSeenByBulletPairs();
    void CollectPairs();
    bool Pending(const LivePair& p) const { return PendingDestroy(*p.a) || PendingDestroy(*p.b); }
    void DiffTriggers();
    static bool Current(Collider* c, uint32_t generation) {
        return c->entry_ && c->entry_->generation == generation;
    }
    LivePair* FindLive(const LivePair& p);
    void AddLive(const LivePair& p);
    void RemoveLive(size_t i);
    void DeliverTrigger(const LivePair& p, Hook hook, bool mustBeLive);
    void DeliverContacts();
    void DeliverEvents();
    // Pairs of a leaving collider end now; the other side hears OnTriggerExit.
    void EndPairsOf(Collider& leaving, bool deliver);
};
