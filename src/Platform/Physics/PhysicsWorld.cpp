#include "Platform/Physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Platform/Core/ComponentCast.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/PhysicsInternal.h"

namespace {

// Collision groups: moving objects meet everything, fixed ones meet only moving ones.
constexpr int kMoving = 1 << 0;
constexpr int kFixed = 1 << 1;
constexpr int kAllGroups = -1;

// A contact counts within a small offset, so that a body resting on another does not flicker in and out.
// (Trigger pairs overlap once their shapes touch.)
constexpr float kContactOffset = 0.02f;
// A move longer than this in one step is a teleport, not a velocity.
constexpr float kTeleportDistance = 5.0f;
constexpr float kMaxRayLength = 1e5f;

uint64_t PairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q.normalized()), ToBt(p)); }

ShapeKey KeyOf(const WorldShape& ws) {
    ShapeKey k;
    k.kind = ws.kind;
    if (ws.kind == ColliderShape::Kind::Box) {
        k.halfExtents = ws.halfExtents;
    } else {
        k.radius = ws.radius;
        if (ws.kind == ColliderShape::Kind::Capsule) {
            k.halfSegment = ws.halfSegment;
            k.axis = ws.axis;
        }
    }
    return k;
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& ws) {
    switch (ws.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(ws.halfExtents));
            // The margin lies inside the box; keep it from swallowing thin boxes.
            float smallest = std::min({ws.halfExtents.x, ws.halfExtents.y, ws.halfExtents.z});
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(ws.radius);
        case ColliderShape::Kind::Capsule:
            if (ws.halfSegment <= 0) return std::make_unique<btSphereShape>(ws.radius);
            if (ws.axis == 0) return std::make_unique<btCapsuleShapeX>(ws.radius, ws.halfSegment * 2);
            if (ws.axis == 2) return std::make_unique<btCapsuleShapeZ>(ws.radius, ws.halfSegment * 2);
            return std::make_unique<btCapsuleShape>(ws.radius, ws.halfSegment * 2);
    }
    return nullptr;
}

std::string Describe(const Component& c) { return fmt::format("{} on {}", c.type().name, c.transform().Path()); }

// A collider's object or one above it is waiting for its destruction at the end of the frame.
bool PendingDestroy(const Collider& c) {
    if (c.destroyPending()) return true;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().destroyPending()) return true;
    return false;
}

struct MoverInfo {
    const GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    bool moving = false;
    bool controller = false;
};

// The nearest thing at or above the collider that moves it decides its root.
MoverInfo MoverOf(const Collider& c) {
    MoverInfo info;
    if (dynamic_cast<const CharacterController*>(&c)) {
        info.root = &c.gameObject();
        info.moving = info.controller = true;
        return info;
    }
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        for (const auto& comp : g.components()) {
            if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->isActiveAndEnabled()) {
                info = {&g, rb, true, false};
                return info;
            }
            if (auto* cc = ComponentCast<CharacterController>(comp.get()); cc && cc->isActiveAndEnabled()) {
                info = {&g, nullptr, true, true};
                return info;
            }
            if (auto* m = ComponentCast<ColliderMover>(comp.get()); m && m->movesColliders()) {
                info = {&g, nullptr, true, false};
                return info;
            }
        }
    }
    info.root = &c.gameObject();
    return info;
}

// Behaviours that hear about a collider's contacts: those on its object and on its rigid body's object.
template <class F>
void ForEachListener(Collider& c, Hook hook, F&& fn) {
    GameObject* objects[2] = {&c.gameObject(), nullptr};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    for (GameObject* g : objects) {
        if (!g) continue;
        // Index loop: a callback may add components.
        for (size_t i = 0; i < g->components().size(); ++i) {
            auto* b = ComponentCast<Behaviour>(g->components()[i].get());
            if (b && b->type().Has(hook) && !fn(*b)) return;
        }
    }
}

bool HasListener(Collider& c, uint32_t hooks) {
    bool found = false;
    GameObject* objects[2] = {&c.gameObject(), nullptr};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    for (GameObject* g : objects) {
        if (!g) continue;
        for (const auto& comp : g->components())
            if ((comp->type().hooks & hooks) != 0) found = true;
    }
    return found;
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

// Files the pairs of one leaf of the broadphase's trees, as Bullet's own immediate search does.
struct LeafPairs : btDbvt::ICollide {
    btDbvtBroadphase* broadphase = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        auto* pa = static_cast<btDbvtProxy*>(na->data);
        auto* pb = static_cast<btDbvtProxy*>(nb->data);
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        broadphase->m_paircache->addOverlappingPair(pa, pb);
        ++broadphase->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

// Keeps a per-step list at least twice as roomy as its last peak, so that the lists of a steady scene
// stop growing early instead of reaching a new power of two now and then mid-play.
template <class V>
void KeepRoom(V& v) {
    if (v.size() * 2 > v.capacity()) v.reserve(v.size() * 4);
}

Proxy* ProxyOf(const btCollisionObject* o) { return static_cast<Proxy*>(o->getUserPointer()); }
Proxy* ProxyOf(const btBroadphaseProxy* p) { return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)); }

// Trigger pairs are tested after the step on the final positions (Overlaps); contact points for them
// would be made and thrown away, and they are most of the narrow phase's work in a busy scene.
// The capsule of a controller's queries, kept while controllers of that size move.
struct QueryShape {
    float radius, halfSegment;
    std::unique_ptr<btConvexShape> shape;
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    Proxy* a = ProxyOf(pair.m_pProxy0);
    Proxy* b = ProxyOf(pair.m_pProxy1);
    if (a && b && (a->trigger || b->trigger)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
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

    // Trigger pairs overlapping after the last step, sorted by key.
    struct LivePair {
        uint64_t key;
        Collider* a;
        uint32_t genA;
        Collider* b;
        uint32_t genB;
        // Which sides heard OnTriggerEnter: only they hear the matching exit.
        bool enteredA = false, enteredB = false;
    };
    std::vector<LivePair> live;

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
    std::vector<LivePair> rawTriggers, nextLive, enters, exits;
    std::vector<RawContact> rawContacts;
    // Pairs a leaving collider ended, while their exits are delivered (a callback's own leavers stack on
    // top).
    std::vector<LivePair> ended;
    std::vector<QueryShape> queryShapes;

    explicit Impl(PhysicsWorld& o) : owner(o) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(o.gravity_));
        // Sleeping fixed colliders keep their boxes; the ones that move get them updated one by one.
        world.setForceUpdateAllAabbs(false);
        dispatcher.setNearCallback(&NearCallback);
        // Boxes of moving objects are stretched ahead of them by half their size, so that an object moving
        // steadily re-files itself in the tree every few steps rather than every step.
        broadphase.setVelocityPrediction(1.0f);
        // Pairs are searched once per step for everything that moved, tree against tree, rather than for
        // each moved box as it is re-filed (which walks both trees for every bullet in flight). What the
        // step itself moves afterwards searches at once (RefileAfterStep).
        broadphase.m_deferedcollide = true;
    }
    ~Impl() {
        for (auto& p : proxies)
            if (p->inWorld) world.removeRigidBody(&*p->body);
        proxies.clear();
        for (auto& e : colliders) e->collider->entry_ = nullptr;
        for (auto& b : bodies) b->rb->entry_ = nullptr;
    }

    // ---- proxies ----

    Proxy& NewProxy(std::unique_ptr<Proxy>& storage) {
        if (!storage) storage = std::make_unique<Proxy>();
        Proxy& p = *storage;
        p.index = proxies.size();
        proxies.push_back(&p);
        return p;
    }

    // A shape of that description: a shelved one when there is one.
    std::unique_ptr<btCollisionShape> ShelvedOrNew(const WorldShape& ws, const ShapeKey& key) {
        for (ShapeShelf& shelf : shapeShelves) {
            if (!(shelf.key == key) || shelf.shapes.empty()) continue;
            auto shape = std::move(shelf.shapes.back());
            shelf.shapes.pop_back();
            --shelvedShapes;
            return shape;
        }
        return MakeShape(ws);
    }
    std::unique_ptr<btCollisionShape> TakeShape(const WorldShape& ws, ShapeKey& key) {
        key = KeyOf(ws);
        return ShelvedOrNew(ws, key);
    }
    // The proxy's own shape when it has that description still.
    void TakeShape(const WorldShape& ws, Proxy& p) {
        const ShapeKey key = KeyOf(ws);
        if (p.shape && p.shapeKey == key) return;
        ShelveShape(std::move(p.shape), p.shapeKey);
        p.shape = ShelvedOrNew(ws, key);
        p.shapeKey = key;
    }

    void ShelveShape(std::unique_ptr<btCollisionShape> shape, const ShapeKey& key) {
        if (!shape || key.compound || shelvedShapes >= kMaxShelvedShapes) return;
        ShapeShelf* empty = nullptr;
        for (ShapeShelf& shelf : shapeShelves) {
            if (shelf.key == key) {
                shelf.shapes.push_back(std::move(shape));
                ++shelvedShapes;
                return;
            }
            if (!empty && shelf.shapes.empty()) empty = &shelf;
        }
        if (!empty) {
            if (shapeShelves.size() >= kMaxShelves) return;
            empty = &shapeShelves.emplace_back();
        }
        empty->key = key;
        empty->shapes.push_back(std::move(shape));
        ++shelvedShapes;
    }

    // The proxy's Bullet object goes; its storage and its own shape wait for the next one.
    void Recycle(Proxy& p) {
        p.body.reset();
        if (p.shapeKey.compound) {
            p.shape.reset();
            p.shapeKey = {};
        }
        for (size_t i = 0; i < p.childShapes.size(); ++i)
            ShelveShape(std::move(p.childShapes[i]), p.childKeys[i]);
        p.childShapes.clear();
        p.childKeys.clear();
        p.children.clear();
        p.childOffsets.clear();
        p.collider = nullptr;
        p.owner = nullptr;
        p.compound = false;
        p.root = nullptr;
        p.trigger = p.moving = p.velocityMode = p.ridesBody = false;
        p.inWorld = p.parked = p.synced = false;
        p.syncedMatrix = glm::mat4(1.0f);
        p.com = btVector3(0, 0, 0);
        p.group = p.mask = 0;
        p.index = 0;
    }

    void AddToWorld(Proxy& p) {
        if (p.inWorld) return;
        world.addRigidBody(&*p.body, p.group, p.mask);
        p.inWorld = true;
    }

    void RemoveFromWorld(Proxy& p) {
        if (!p.inWorld) return;
        world.removeRigidBody(&*p.body);
        p.inWorld = false;
    }

    void DestroyProxy(Proxy* p) {
        if (!p) return;
        RemoveFromWorld(*p);
        size_t i = p->index;
        if (i + 1 != proxies.size()) {
            std::swap(proxies[i], proxies.back());
            proxies[i]->index = i;
        }
        proxies.pop_back();
        Recycle(*p);
    }

    void ReportOnce(std::string& last, const std::string& text) {
        if (last == text) return;
        last = text;
        Log::Error(text);
    }

    // ---- structure: which colliders form which Bullet objects ----

    bool ColliderChanged(ColliderEntry& e) {
        const Collider& c = *e.collider;
        return !(c.shape() == e.shape) || c.transform().lossyScale() != e.scale || c.isTrigger != e.trigger ||
               c.transform().parent() != e.parent;
    }

    bool BodyChanged(BodyEntry& b) {
        const Rigidbody& rb = *b.rb;
        return rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.drag != b.drag ||
               rb.angularDrag != b.angularDrag || rb.useGravity != b.useGravity ||
               rb.freezeRotation != b.freezeRotation || rb.constraints != b.constraints;
    }

    void MarkSubtreeDirty(GameObject& root) {
        for (const auto& comp : root.components()) {
            auto* c = ComponentCast<Collider>(comp.get());
            if (c && !c->destroyPending() && c->entry_ && c->entry_->collider == c && IsOurs(*c)) {
                c->entry_->dirty = true;
                anyDirty = true;
            }
        }
        for (Transform* child : root.transform().children()) MarkSubtreeDirty(child->gameObject());
    }

    bool IsOurs(const Collider& c) const {
        const ColliderEntry* e = c.entry_;
        return e && e->index < colliders.size() && colliders[e->index].get() == e;
    }

    void DetachFromBody(ColliderEntry& e) {
        if (!e.body) return;
        if (Proxy* p = e.body->proxy)
            for (auto& child : p->children)
                if (child == &e) child = nullptr;
        e.body->dirty = true;
        anyDirty = true;
        e.body = nullptr;
    }

    void Refresh() {
        for (auto& b : bodies)
            if (!b->dirty && BodyChanged(*b)) b->dirty = anyDirty = true;
        for (auto& e : colliders) {
            if (e->dirty) continue;
            // Colliders that could not be built are retried: their transform may be finite again.
            bool retry = !e->proxy && !e->body && !e->reported.empty();
            if (retry || ColliderChanged(*e)) e->dirty = anyDirty = true;
        }
        for (auto& p : proxies)
            if (p->owner && !p->owner->dirty && ChildrenMoved(*p)) p->owner->dirty = anyDirty = true;
        if (!anyDirty) return;
        anyDirty = false;

        for (auto& b : bodies) {
            if (!b->dirty) continue;
            bool simulated = !b->rb->isKinematic && ValidMass(*b);
            if (simulated != b->simulated) {
                b->simulated = simulated;
                MarkSubtreeDirty(b->rb->gameObject());
            }
        }
        for (size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i]->dirty) RebuildCollider(*colliders[i]);
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->dirty) RebuildBody(*bodies[i]);
        anyDirty = false;
    }

    bool ValidMass(BodyEntry& b) {
        const Rigidbody& rb = *b.rb;
        if (rb.mass > 0 && std::isfinite(rb.mass) && std::isfinite(rb.drag) && std::isfinite(rb.angularDrag) &&
            rb.drag >= 0 && rb.angularDrag >= 0) {
            b.reported.clear();
            return true;
        }
        ReportOnce(b.reported, fmt::format("{}: mass {}, drag {}, angular drag {} cannot be simulated; the body "
                                           "stays where it is",
                                           Describe(rb), rb.mass, rb.drag, rb.angularDrag));
        return false;
    }

    void RebuildCollider(ColliderEntry& e) {
        Collider& c = *e.collider;
        e.dirty = false;
        e.shape = c.shape();
        e.scale = c.transform().lossyScale();
        e.trigger = c.isTrigger;
        e.parent = c.transform().parent();
        if (e.proxy) {
            DestroyProxy(e.proxy);
            e.proxy = nullptr;
        }
        DetachFromBody(e);

        WorldShape ws = WorldShapeOf(c);
        if (!ws.valid()) {
            ReportOnce(e.reported, fmt::format("{}: {}; the collider does nothing", Describe(c), ws.problem));
            return;
        }
        e.reported.clear();
        MoverInfo mover = MoverOf(c);
        BodyEntry* body = mover.rb ? mover.rb->entry_ : nullptr;
        if (body && body->simulated && !c.isTrigger && !mover.controller) {
            e.body = body;
            body->dirty = true;
            return;
        }

        Proxy& p = NewProxy(e.storage);
        p.collider = &e;
        p.root = mover.root;
        p.trigger = c.isTrigger;
        p.moving = mover.moving;
        p.velocityMode = mover.controller || (mover.rb != nullptr);
        p.ridesBody = body && body->simulated;
        TakeShape(ws, p);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
        p.body.emplace(info);
        p.body->setUserPointer(&p);
        int flags = p.body->getCollisionFlags();
        if (p.moving) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.body->setCollisionFlags(flags);
        btTransform pose = Pose(ws.position, ws.rotation);
        p.body->setWorldTransform(pose);
        p.body->setInterpolationWorldTransform(pose);
        p.group = p.moving ? kMoving : kFixed;
        p.mask = p.moving ? (kMoving | kFixed) : kMoving;
        p.syncedMatrix = c.transform().localToWorldMatrix();
        p.synced = true;
        e.proxy = &p;
        e.worldShape = ws;
        if (Finite(p.syncedMatrix)) {
            AddToWorld(p);
            if (p.moving) p.body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            p.parked = true;
        }
    }

    // A collider below a dynamic body that moved relative to it reshapes the body.
    bool ChildrenMoved(Proxy& p) {
        const Transform& bt = p.owner->rb->transform();
        glm::mat4 inv;
        bool haveInv = false;
        for (size_t i = 0; i < p.children.size(); ++i) {
            ColliderEntry* e = p.children[i];
            if (!e || &e->collider->transform() == &bt) continue;
            if (!haveInv) {
                inv = glm::inverse(bt.localToWorldMatrix());
                haveInv = true;
            }
            glm::mat4 rel = inv * e->collider->transform().localToWorldMatrix();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    if (std::fabs(rel[col][row] - p.childOffsets[i][col][row]) > 1e-5f) return true;
        }
        return false;
    }

    void RebuildBody(BodyEntry& b) {
        Rigidbody& rb = *b.rb;
        b.dirty = false;
        b.kinematic = rb.isKinematic;
        b.mass = rb.mass;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.useGravity = rb.useGravity;
        b.freezeRotation = rb.freezeRotation;
        b.constraints = rb.constraints;

        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        if (b.proxy) {
            linear = b.proxy->body->getLinearVelocity();
            angular = b.proxy->body->getAngularVelocity();
            DestroyProxy(b.proxy);
            b.proxy = nullptr;
        }
        if (!b.simulated) return;

        const Transform& t = rb.transform();
        const Vector3 bodyPos = t.position();
        const Quaternion bodyRot = t.rotation();
        const Quaternion invRot = Quaternion::Inverse(bodyRot);

        std::vector<ColliderEntry*> children;
        for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
            if (c->entry_ && IsOurs(*c) && c->entry_->body == &b) children.push_back(c->entry_);

        Proxy& p = NewProxy(b.storage);
        // A body's shape is made from its colliders each time.
        ShelveShape(std::move(p.shape), p.shapeKey);
        p.shapeKey = {};
        p.owner = &b;
        p.root = &rb.gameObject();
        p.moving = true;
        auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
        std::vector<std::pair<Vector3, Quaternion>> local;
        Vector3 com;
        for (ColliderEntry* e : children) {
            WorldShape ws = WorldShapeOf(*e->collider);
            local.push_back({invRot * (ws.position - bodyPos), invRot * ws.rotation});
            com += local.back().first;
        }
        if (!children.empty()) com /= float(children.size());
        glm::mat4 inv = glm::inverse(t.localToWorldMatrix());
        for (size_t i = 0; i < children.size(); ++i) {
            WorldShape ws = WorldShapeOf(*children[i]->collider);
            ShapeKey key;
            auto child = TakeShape(ws, key);
            compound->addChildShape(Pose(local[i].first - com, local[i].second), child.get());
            p.childShapes.push_back(std::move(child));
            p.childKeys.push_back(key);
            p.children.push_back(children[i]);
            p.childOffsets.push_back(inv * children[i]->collider->transform().localToWorldMatrix());
        }
        p.com = ToBt(com);
        btVector3 inertia(0, 0, 0);
        // One collider lined up with the body is the body's shape itself: Bullet drops a compound child's
        // contact as soon as the boxes part by a hair, which would break a pushed body's contact every
        // few steps; a plain shape keeps its contact points while they stay within reach.
        const bool single =
            children.size() == 1 && Quaternion::Angle(local[0].second, Quaternion::identity()) < 1e-3f;
        if (children.empty()) {
            // A body without solid colliders still falls; it just meets nothing.
            inertia = btVector3(1, 1, 1) * (rb.mass * 0.1f);
            p.shape = std::move(compound);
            p.shapeKey.compound = true;
            p.compound = true;
        } else if (single) {
            p.shape = std::move(p.childShapes[0]);
            p.shapeKey = p.childKeys[0];
            p.childShapes.clear();
            p.childKeys.clear();
            p.shape->calculateLocalInertia(rb.mass, inertia);
        } else {
            compound->calculateLocalInertia(rb.mass, inertia);
            p.shape = std::move(compound);
            p.shapeKey.compound = true;
            p.compound = true;
        }
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, p.shape.get(), inertia);
        p.body.emplace(info);
        p.body->setUserPointer(&p);
        btTransform pose = Pose(bodyPos, bodyRot) * btTransform(btQuaternion::getIdentity(), p.com);
        p.body->setWorldTransform(pose);
        p.body->setInterpolationWorldTransform(pose);
        p.body->setDamping(rb.drag / (1 + rb.drag), rb.angularDrag / (1 + rb.angularDrag));
        int c = rb.constraints;
        auto free = [&](int bit) { return (c & bit) ? 0.0f : 1.0f; };
        p.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                          free(RigidbodyConstraints::FreezePositionY),
                                          free(RigidbodyConstraints::FreezePositionZ)));
        if (rb.freezeRotation) c |= RigidbodyConstraints::FreezeRotation;
        p.body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                           free(RigidbodyConstraints::FreezeRotationY),
                                           free(RigidbodyConstraints::FreezeRotationZ)));
        p.group = kMoving;
        p.mask = children.empty() ? 0 : (kMoving | kFixed);
        p.syncedMatrix = t.localToWorldMatrix();
        p.synced = true;
        b.proxy = &p;
        if (!Finite(p.syncedMatrix)) {
            p.parked = true;
            return;
        }
        AddToWorld(p);
        p.body->setActivationState(DISABLE_DEACTIVATION);
        ApplyGravity(p);
        if (rb.setVelocity_) linear = ToBt(*rb.setVelocity_);
        if (rb.setAngularVelocity_) angular = ToBt(*rb.setAngularVelocity_);
        rb.setVelocity_.reset();
        rb.setAngularVelocity_.reset();
        p.body->setLinearVelocity(linear * p.body->getLinearFactor());
        p.body->setAngularVelocity(angular * p.body->getAngularFactor());
    }

    void ApplyGravity(Proxy& p) {
        bool use = p.owner->rb->useGravity;
        int flags = p.body->getFlags();
        p.body->setFlags(use ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        p.body->setGravity(use ? world.getGravity() : btVector3(0, 0, 0));
    }

    // ---- moving transforms into Bullet ----

    void ApplyRequestedMoves(float dt) {
        for (auto& b : bodies) {
            Rigidbody& rb = *b->rb;
            Transform& t = rb.transform();
            if (!rb.movePosition_ && !rb.moveRotation_) {
                rb.kinematicVelocity_ = Vector3::zero();
                continue;
            }
            Vector3 before = t.position();
            if (rb.movePosition_) t.SetPosition(*rb.movePosition_);
            if (rb.moveRotation_) t.SetRotation(*rb.moveRotation_);
            rb.movePosition_.reset();
            rb.moveRotation_.reset();
            rb.kinematicVelocity_ = b->simulated ? Vector3::zero() : (t.position() - before) / dt;
        }
    }

    // beforeStep: the step that follows updates the boxes of active objects itself.
    void SyncProxy(Proxy& p, bool beforeStep, bool afterStep = false) {
        if (p.owner) {
            Rigidbody& rb = *p.owner->rb;
            const glm::mat4& m = rb.transform().localToWorldMatrix();
            if (p.synced && m == p.syncedMatrix) return;
            if (!Finite(m)) {
                ReportOnce(p.owner->reported,
                           fmt::format("{}: its position is not a finite number; the body stays where it was",
                                       Describe(rb)));
                return;
            }
            // Moved by someone else: a teleport that keeps the velocity.
            btTransform pose = Pose(rb.transform().position(), rb.transform().rotation()) *
                               btTransform(btQuaternion::getIdentity(), p.com);
            p.body->setWorldTransform(pose);
            p.body->setInterpolationWorldTransform(pose);
            p.syncedMatrix = m;
            p.synced = true;
            if (p.parked) {
                p.parked = false;
                AddToWorld(p);
                p.body->setActivationState(DISABLE_DEACTIVATION);
                ApplyGravity(p);
            }
            if (p.inWorld) world.updateSingleAabb(&*p.body);
            return;
        }
        ColliderEntry& e = *p.collider;
        const Transform& t = e.collider->transform();
        const glm::mat4& m = t.localToWorldMatrix();
        if (p.synced && m == p.syncedMatrix && !p.parked) return;
        if (!Finite(m)) {
            if (!e.nanReported)
                Log::Error(fmt::format("{}: its position is not a finite number; the collider leaves the world "
                                       "until it has one again",
                                       Describe(*e.collider)));
            e.nanReported = true;
            RemoveFromWorld(p);
            p.parked = true;
            p.syncedMatrix = m;
            return;
        }
        e.nanReported = false;
        e.worldShape = WorldShapeOf(*e.collider);
        const WorldShape& ws = e.worldShape;
        btTransform pose = Pose(ws.position, ws.rotation);
        btVector3 previous = p.body->getWorldTransform().getOrigin();
        p.body->setWorldTransform(pose);
        bool teleport = !p.velocityMode || p.parked || (pose.getOrigin() - previous).length() > kTeleportDistance;
        if (teleport) p.body->setInterpolationWorldTransform(pose);
        p.syncedMatrix = m;
        p.synced = true;
        const bool added = p.parked;
        if (p.parked) {
            p.parked = false;
            AddToWorld(p);
            if (p.moving) p.body->setActivationState(DISABLE_DEACTIVATION);
        }
        // Before the step, what is active is re-filed by the step itself (moving followers are active, and
        // flagged static like every body without mass).
        if (afterStep)
            RefileAfterStep(*p.body, added);
        else if (!beforeStep || !p.body->isActive())
            world.updateSingleAabb(&*p.body);
    }

    void SyncProxies(bool beforeStep) {
        for (size_t i = 0; i < proxies.size(); ++i) SyncProxy(*proxies[i], beforeStep);
    }
    void SyncAll() {
        Refresh();
        SyncProxies(false);
    }

    void ApplyForces() {
        for (auto& b : bodies) {
            Rigidbody& rb = *b->rb;
            Proxy* p = b->proxy;
            if (!p || !p->inWorld) {
                rb.pendingForce_ = rb.pendingDeltaV_ = Vector3::zero();
                continue;
            }
            if (rb.pendingForce_ != Vector3::zero()) p->body->applyCentralForce(ToBt(rb.pendingForce_));
            if (rb.pendingDeltaV_ != Vector3::zero())
                p->body->setLinearVelocity(p->body->getLinearVelocity() +
                                           ToBt(rb.pendingDeltaV_) * p->body->getLinearFactor());
            rb.pendingForce_ = rb.pendingDeltaV_ = Vector3::zero();
        }
    }

    // The step's pair search has run: a box re-filed now finds its new pairs at once, so that the pairs
    // collected after the step see where the dynamic bodies ended up.
    // (A box just added to the world has not searched at all: `added`.)
    void RefileAfterStep(btRigidBody& body, bool added = false) {
        auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
        if (!proxy) {
            world.updateSingleAabb(&body);
            return;
        }
        const btDbvtVolume before = proxy->leaf->volume;
        world.updateSingleAabb(&body);
        if (!added && !NotEqual(before, proxy->leaf->volume)) return;
        LeafPairs search;
        search.broadphase = &broadphase;
        search.proxy = proxy;
        broadphase.m_sets[1].collideTTpersistentStack(broadphase.m_sets[1].m_root, proxy->leaf, search);
        broadphase.m_sets[0].collideTTpersistentStack(broadphase.m_sets[0].m_root, proxy->leaf, search);
    }

    void WriteBack() {
        for (auto& pp : proxies) {
            Proxy& p = *pp;
            if (!p.owner || !p.inWorld) continue;
            Rigidbody& rb = *p.owner->rb;
            btTransform pose = p.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -p.com);
            if (!Finite(pose)) {
                ReportOnce(p.owner->reported,
                           fmt::format("{}: the simulation lost the body (not a finite position); it is put back "
                                       "and stopped",
                                       Describe(rb)));
                btTransform back = Pose(rb.transform().position(), rb.transform().rotation()) *
                                   btTransform(btQuaternion::getIdentity(), p.com);
                p.body->setWorldTransform(back);
                p.body->setInterpolationWorldTransform(back);
                p.body->setLinearVelocity(btVector3(0, 0, 0));
                p.body->setAngularVelocity(btVector3(0, 0, 0));
                continue;
            }
            rb.transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            p.syncedMatrix = rb.transform().localToWorldMatrix();
            RefileAfterStep(*p.body);
        }
        // Triggers carried by dynamic bodies moved with them: their pairs are found where they are now.
        for (auto& pp : proxies)
            if (pp->ridesBody) SyncProxy(*pp, false, true);
    }

    // ---- events ----

    static Vector3 VelocityOf(const Proxy& p) { return FromBt(p.body->getLinearVelocity()); }

    // The collider's shape in the world after this step, made once per step.
    const WorldShape& ShapeNow(ColliderEntry& e) {
        // Colliders with a Bullet object of their own do not move in the step: their shape is the one made
        // when they were synced. Parts of dynamic bodies moved with the body.
        if (e.proxy) return e.worldShape;
        if (e.shapeStep != stepCount) {
            e.worldShape = WorldShapeOf(*e.collider);
            e.shapeStep = stepCount;
        }
        return e.worldShape;
    }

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

    void CollectTriggers() {
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            Proxy* pa = ProxyOf(pairs[i].m_pProxy0);
            Proxy* pb = ProxyOf(pairs[i].m_pProxy1);
            if (!pa || !pb || !(pa->trigger || pb->trigger) || !pa->inWorld || !pb->inWorld) continue;
            ForEachColliderOf(*pa, [&](ColliderEntry& ea) {
                ForEachColliderOf(*pb, [&](ColliderEntry& eb) {
                    if (&ea == &eb) return;
                    const WorldShape& sa = ShapeNow(ea);
                    const WorldShape& sb = ShapeNow(eb);
                    if (!sa.valid() || !sb.valid() || !Overlaps(sa, sb)) return;
                    ColliderEntry* ca = &ea;
                    ColliderEntry* cb = &eb;
                    if (ca->serial > cb->serial) std::swap(ca, cb);
                    rawTriggers.push_back(
                        {PairKey(ca->serial, cb->serial), ca->collider, ca->generation, cb->collider, cb->generation});
                });
            });
        }
    }

    void CollectPairs() {
        rawTriggers.clear();
        rawContacts.clear();
        ++stepCount;
        CollectTriggers();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            if (n == 0) continue;
            Proxy* pa = ProxyOf(m->getBody0());
            Proxy* pb = ProxyOf(m->getBody1());
            if (!pa || !pb || pa->trigger || pb->trigger) continue;
            if (!pa->owner && !pb->owner) continue;
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderEntry* ca = pa->owner ? pa->ChildAt(pt.m_index0) : pa->collider;
                ColliderEntry* cb = pb->owner ? pb->ChildAt(pt.m_index1) : pb->collider;
                if (!ca || !cb || ca == cb) continue;
                const float d = pt.getDistance();
                const uint64_t key = PairKey(ca->serial, cb->serial);
                if (d > kContactOffset) continue;
                Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from b's side towards a's
                Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                Vector3 impulse = normal * pt.getAppliedImpulse();
                Vector3 va = VelocityOf(*pa), vb = VelocityOf(*pb);
                if (ca->serial > cb->serial) {
                    std::swap(ca, cb);
                    std::swap(va, vb);
                    normal = -normal;
                    impulse = -impulse;
                }
                rawContacts.push_back({key, uint32_t(rawContacts.size()), ca->collider, ca->generation,
                                       cb->collider, cb->generation, ContactPoint{point, normal, d}, impulse,
                                       va, vb});
            }
        }
        auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };
        std::sort(rawTriggers.begin(), rawTriggers.end(), byKey);
        rawTriggers.erase(std::unique(rawTriggers.begin(), rawTriggers.end(),
                                      [](const LivePair& x, const LivePair& y) { return x.key == y.key; }),
                          rawTriggers.end());
        // A stable order without std::stable_sort's temporary buffer.
        std::sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
            return x.key != y.key ? x.key < y.key : x.order < y.order;
        });
        KeepRoom(rawTriggers);
        KeepRoom(rawContacts);
    }

    bool Pending(const LivePair& p) const { return PendingDestroy(*p.a) || PendingDestroy(*p.b); }

    void DiffTriggers() {
        nextLive.clear();
        enters.clear();
        exits.clear();
        size_t i = 0, j = 0;
        const uint32_t triggerHooks = HookOnTriggerEnter | HookOnTriggerExit;
        while (i < live.size() || j < rawTriggers.size()) {
            if (j == rawTriggers.size() || (i < live.size() && live[i].key < rawTriggers[j].key)) {
                // Gone this step; a side waiting for its destruction keeps the pair until it is destroyed.
                if (Pending(live[i])) nextLive.push_back(live[i]);
                else exits.push_back(live[i]);
                ++i;
            } else if (i == live.size() || rawTriggers[j].key < live[i].key) {
                const LivePair& p = rawTriggers[j++];
                if (Pending(p)) continue;
                if (!HasListener(*p.a, triggerHooks) && !HasListener(*p.b, triggerHooks)) continue;
                nextLive.push_back(p);
                enters.push_back(p);
            } else {
                nextLive.push_back(live[i]);
                ++i, ++j;
            }
        }
        live.swap(nextLive);
        KeepRoom(live);
        KeepRoom(nextLive);
        KeepRoom(enters);
        KeepRoom(exits);
    }

    static bool Current(Collider* c, uint32_t generation) { return c->entry_ && c->entry_->generation == generation; }

    LivePair* FindLive(const LivePair& p) {
        auto it = std::lower_bound(live.begin(), live.end(), p.key,
                                   [](const LivePair& x, uint64_t k) { return x.key < k; });
        bool same = it != live.end() && it->key == p.key && it->genA == p.genA && it->genB == p.genB;
        return same ? &*it : nullptr;
    }

    void DeliverTrigger(const LivePair& p, Hook hook, bool mustBeLive) {
        auto valid = [&] {
            if (!Current(p.a, p.genA) || !Current(p.b, p.genB)) return false;
            if (mustBeLive && !FindLive(p)) return false;
            return !PendingDestroy(*p.a) && !PendingDestroy(*p.b);
        };
        World& w = World::Current();
        const bool enter = hook == HookOnTriggerEnter;
        const char* name = enter ? "OnTriggerEnter" : "OnTriggerExit";
        for (int side = 0; side < 2; ++side) {
            Collider& self = side == 0 ? *p.a : *p.b;
            Collider& other = side == 0 ? *p.b : *p.a;
            if (!valid()) return;
            if (enter) {
                LivePair* l = FindLive(p);
                (side == 0 ? l->enteredA : l->enteredB) = true;
            } else if (!(side == 0 ? p.enteredA : p.enteredB)) {
                continue;
            }
            ForEachListener(self, hook, [&](Behaviour& b) {
                if (!valid()) return false;
                w.Invoke(b, name, [&] {
                    if (hook == HookOnTriggerEnter) b.OnTriggerEnter(other);
                    else b.OnTriggerExit(other);
                });
                return true;
            });
        }
    }

    void DeliverContacts() {
        World& w = World::Current();
        size_t i = 0;
        while (i < rawContacts.size()) {
            size_t end = i;
            while (end < rawContacts.size() && rawContacts[end].key == rawContacts[i].key) ++end;
            const RawContact& first = rawContacts[i];
            Collider* a = first.a;
            Collider* b = first.b;
            const uint32_t genA = first.genA, genB = first.genB;
            auto valid = [&] {
                return Current(a, genA) && Current(b, genB) && !PendingDestroy(*a) && !PendingDestroy(*b);
            };
            if (valid() && (HasListener(*a, HookOnCollisionStay) || HasListener(*b, HookOnCollisionStay))) {
                Collision forA, forB;
                forA.collider = b;
                forA.rigidbody = b->attachedRigidbody();
                forB.collider = a;
                forB.rigidbody = a->attachedRigidbody();
                forA.relativeVelocity = first.velB - first.velA;
                forB.relativeVelocity = first.velA - first.velB;
                for (size_t k = i; k < end; ++k) {
                    const RawContact& rc = rawContacts[k];
                    forA.contacts.push_back(rc.point);
                    forB.contacts.push_back(ContactPoint{rc.point.point, -rc.point.normal, rc.point.separation});
                    forA.impulse += rc.impulseOnA;
                }
                forB.impulse = -forA.impulse;
                for (int side = 0; side < 2 && valid(); ++side) {
                    Collider& self = side == 0 ? *a : *b;
                    Collision& col = side == 0 ? forA : forB;
                    ForEachListener(self, HookOnCollisionStay, [&](Behaviour& beh) {
                        if (!valid()) return false;
                        w.Invoke(beh, "OnCollisionStay", [&] { beh.OnCollisionStay(col); });
                        return true;
                    });
                }
            }
            i = end;
        }
    }

    void DeliverEvents() {
        // Enters first: a body passing from one trigger into the next is never in neither.
        for (const LivePair& p : enters) DeliverTrigger(p, HookOnTriggerEnter, true);
        DeliverContacts();
        for (const LivePair& p : exits) DeliverTrigger(p, HookOnTriggerExit, false);
    }

    // Pairs of a leaving collider end now; the other side hears OnTriggerExit.
    void EndPairsOf(Collider& leaving, bool deliver) {
        const size_t from = ended.size();
        struct Unwind {
            std::vector<LivePair>& list;
            size_t size;
            ~Unwind() { list.resize(size); }
        } unwind{ended, from};
        std::erase_if(live, [&](const LivePair& p) {
            if (p.a != &leaving && p.b != &leaving) return false;
            ended.push_back(p);
            return true;
        });
        KeepRoom(ended);
        if (!deliver) return;
        World& w = World::Current();
        // Index loop: exits heard here may end other colliders' pairs, which stack above these.
        const size_t to = ended.size();
        for (size_t k = from; k < to; ++k) {
            const LivePair p = ended[k];
            bool leavingIsA = p.a == &leaving;
            Collider* survivor = leavingIsA ? p.b : p.a;
            uint32_t gen = leavingIsA ? p.genB : p.genA;
            if (!(leavingIsA ? p.enteredB : p.enteredA)) continue;
            auto valid = [&] { return Current(survivor, gen) && !PendingDestroy(*survivor); };
            if (!valid()) continue;
            ForEachListener(*survivor, HookOnTriggerExit, [&](Behaviour& b) {
                if (!valid()) return false;
                w.Invoke(b, "OnTriggerExit", [&] { b.OnTriggerExit(leaving); });
                return true;
            });
        }
    }
};

namespace {
const bool kRegistered = [] {
    EngineModules::Register({"physics", EngineModules::Rank::Physics, [](World& w) { w.AddSubsystem<PhysicsWorld>(); }});
    return true;
}();
}  // namespace

btRigidBody* SimulatedBody(const Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    return b && b->proxy && b->proxy->inWorld ? &*b->proxy->body : nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    World* w = World::CurrentOrNull();
    return w ? w->GetSubsystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    if (!g.isFinite()) {
        Log::Error(fmt::format("Physics gravity {} is not finite; it stays {}", ToString(g), ToString(gravity_)));
        return;
    }
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& p : impl_->proxies)
        if (p->owner && p->inWorld) impl_->ApplyGravity(*p);
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    m.stepDt = dt;
    m.Refresh();
    m.ApplyRequestedMoves(dt);
    m.SyncProxies(true);
    m.ApplyForces();
    m.world.stepSimulation(dt, 0, dt);
    m.WriteBack();
    m.CollectPairs();
    m.DiffTriggers();
    m.DeliverEvents();
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::Register(Collider& c) {
    Impl& m = *impl_;
    if (c.entry_) return;
    std::unique_ptr<ColliderEntry> e;
    if (m.freeColliders.empty()) {
        e = std::make_unique<ColliderEntry>();
        // Made with the entry, so that a collider switched on again finds it whatever it did before.
        e->storage = std::make_unique<Proxy>();
    } else {
        e = std::move(m.freeColliders.back());
        m.freeColliders.pop_back();
        std::unique_ptr<Proxy> storage = std::move(e->storage);
        *e = ColliderEntry{};
        e->storage = std::move(storage);
    }
    e->collider = &c;
    e->world = this;
    e->serial = m.nextSerial++;
    e->generation = m.nextGeneration++;
    e->index = m.colliders.size();
    c.entry_ = e.get();
    m.colliders.push_back(std::move(e));
    // Every entry may be switched off at once: the free list never has to grow while they are.
    if (m.freeColliders.capacity() < m.colliders.size() + m.freeColliders.size())
        m.freeColliders.reserve(2 * (m.colliders.size() + m.freeColliders.size()));
    m.anyDirty = true;
    // Other colliders of a controller's object now share its root.
    if (dynamic_cast<CharacterController*>(&c)) MoversChanged(c.gameObject());
}

void PhysicsWorld::Unregister(Collider& c, bool deliverExits) {
    Impl& m = *impl_;
    if (!m.IsOurs(c)) return;
    ColliderEntry* e = c.entry_;
    if (e->proxy) m.DestroyProxy(e->proxy);
    e->proxy = nullptr;
    m.DetachFromBody(*e);
    size_t i = e->index;
    if (i + 1 != m.colliders.size()) {
        std::swap(m.colliders[i], m.colliders.back());
        m.colliders[i]->index = i;
    }
    m.freeColliders.push_back(std::move(m.colliders.back()));
    m.colliders.pop_back();
    c.entry_ = nullptr;
    m.EndPairsOf(c, deliverExits);
    if (deliverExits && dynamic_cast<CharacterController*>(&c)) MoversChanged(c.gameObject());
}

void PhysicsWorld::Register(Rigidbody& rb) {
    Impl& m = *impl_;
    if (rb.entry_) return;
    std::unique_ptr<BodyEntry> b;
    if (m.freeBodies.empty()) {
        b = std::make_unique<BodyEntry>();
    } else {
        b = std::move(m.freeBodies.back());
        m.freeBodies.pop_back();
        std::unique_ptr<Proxy> storage = std::move(b->storage);
        *b = BodyEntry{};
        b->storage = std::move(storage);
    }
    b->rb = &rb;
    b->world = this;
    b->index = m.bodies.size();
    rb.entry_ = b.get();
    m.bodies.push_back(std::move(b));
    if (m.freeBodies.capacity() < m.bodies.size() + m.freeBodies.size())
        m.freeBodies.reserve(2 * (m.bodies.size() + m.freeBodies.size()));
    m.anyDirty = true;
    MoversChanged(rb.gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    Impl& m = *impl_;
    BodyEntry* b = rb.entry_;
    if (!b || b->index >= m.bodies.size() || m.bodies[b->index].get() != b) return;
    if (b->proxy) {
        // Keep the motion it had; the next body built for it starts from there.
        if (b->proxy->inWorld) rb.setVelocity_ = FromBt(b->proxy->body->getLinearVelocity());
        m.DestroyProxy(b->proxy);
    }
    for (auto& e : m.colliders)
        if (e->body == b) {
            e->body = nullptr;
            e->dirty = true;
        }
    size_t i = b->index;
    if (i + 1 != m.bodies.size()) {
        std::swap(m.bodies[i], m.bodies.back());
        m.bodies[i]->index = i;
    }
    m.freeBodies.push_back(std::move(m.bodies.back()));
    m.bodies.pop_back();
    rb.entry_ = nullptr;
    m.anyDirty = true;
    MoversChanged(rb.gameObject());
}

bool PhysicsWorld::IsRegistered(const Collider& c) const { return impl_->IsOurs(c); }

void PhysicsWorld::MoversChanged(GameObject& root) { impl_->MarkSubtreeDirty(root); }

std::vector<Collider*> PhysicsWorld::colliders() const {
    std::vector<Collider*> out;
    for (auto& e : impl_->colliders) out.push_back(e->collider);
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->entry_->serial < b->entry_->serial; });
    return out;
}

size_t PhysicsWorld::bodyCount() const {
    size_t n = 0;
    for (auto& p : impl_->proxies) n += p->inWorld;
    return n;
}

// ---- queries ----

namespace {

bool Queryable(const Proxy* p) { return p && p->inWorld && !p->trigger && p->mask != 0; }

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    Collider* collider = nullptr;
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Proxy* p = ProxyOf(r.m_collisionObject);
        ColliderEntry* e = p->owner ? p->ChildAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0)
                                    : p->collider;
        if (!e) return m_closestHitFraction;
        collider = e->collider;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const GameObject* selfRoot;
    btVector3 direction;
    Collider* collider = nullptr;
    SweepCallback(const btVector3& from, const btVector3& to, const GameObject* root)
        : ClosestConvexResultCallback(from, to), selfRoot(root), direction((to - from).normalized()) {
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Proxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return Queryable(p) && p->root != selfRoot;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces behind the motion (touching ones, moving away) do not stop it.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        Proxy* p = ProxyOf(r.m_hitCollisionObject);
        ColliderEntry* e = p->owner ? p->ChildAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0)
                                    : p->collider;
        collider = e ? e->collider : nullptr;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const GameObject* selfRoot;
    std::vector<PhysicsWorld::Penetration> found;
    PenetrationCallback(const btCollisionObject* s, const GameObject* root) : self(s), selfRoot(root) {
        m_collisionFilterGroup = kAllGroups;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        Proxy* p = ProxyOf(o);
        return Queryable(p) && p->root != selfRoot;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d >= 0) return 0;
        btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found.push_back({FromBt(n), -d});
        return 0;
    }
};

std::unique_ptr<btConvexShape> CapsuleShape(float radius, float halfSegment) {
    if (halfSegment <= 0) return std::make_unique<btSphereShape>(radius);
    return std::make_unique<btCapsuleShape>(radius, halfSegment * 2);
}

}  // namespace

namespace {

btConvexShape& QueryCapsule(std::vector<QueryShape>& kept, float radius, float halfSegment) {
    for (QueryShape& q : kept)
        if (q.radius == radius && q.halfSegment == halfSegment) return *q.shape;
    // A few controller sizes at most; a size that keeps changing (a growing character) replaces the oldest.
    if (kept.size() >= 8) kept.erase(kept.begin());
    kept.push_back({radius, halfSegment, CapsuleShape(radius, halfSegment)});
    return *kept.back().shape;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) {
    if (!ray.origin.isFinite() || !ray.direction.isFinite() || ray.direction.sqrMagnitude() < 1e-12f ||
        std::isnan(maxDistance)) {
        Log::Error(fmt::format("Physics.Raycast from {} along {} is not a valid ray", ToString(ray.origin),
                               ToString(ray.direction)));
        return std::nullopt;
    }
    if (maxDistance <= 0) return std::nullopt;
    SyncTransforms();
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction.normalized() * length);
    RayCallback cb(from, to);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    RaycastHit hit;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = cb.collider;
    return hit;
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepCapsule(const CharacterController& self,
                                                                 Vector3 from, Vector3 to, float radius,
                                                                 float halfSegment, bool sync) {
    if ((to - from).sqrMagnitude() < 1e-14f) return std::nullopt;
    if (sync) SyncTransforms();
    btConvexShape& shape = QueryCapsule(impl_->queryShapes, radius, halfSegment);
    btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), &self.gameObject());
    impl_->world.convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) return std::nullopt;
    return SweepHit{cb.m_closestHitFraction, FromBt(cb.m_hitNormalWorld).normalized(), cb.collider};
}

std::vector<PhysicsWorld::Penetration> PhysicsWorld::CapsulePenetrations(const CharacterController& self,
                                                                         Vector3 center, float radius,
                                                                         float halfSegment, bool sync) {
    if (sync) SyncTransforms();
    btCollisionObject probe;
    probe.setCollisionShape(&QueryCapsule(impl_->queryShapes, radius, halfSegment));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    PenetrationCallback cb(&probe, &self.gameObject());
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}
