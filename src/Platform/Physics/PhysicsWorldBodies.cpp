// Which colliders form which Bullet objects: a collider of its own (fixed, or followed by a mover), or a
// part of its dynamic body's compound. Entries marked dirty are rebuilt before a step or a query; shapes
// and storage of what goes are kept for the next one, so that switching colliders allocates nothing.
#include <algorithm>

#include "Platform/Core/ComponentCast.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/PhysicsWorldImpl.h"

namespace {

// Only the fields that the kind uses are filled in; the rest keep their defaults, so two spheres
// of equal radius compare equal whatever their halfExtents hold.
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
            // A smallest half extent of 0.1 gives a margin of 0.025; from 0.16 upwards it stays at
            // 0.04.
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(ws.radius);
        case ColliderShape::Kind::Capsule:
            // A capsule without a straight part is just a sphere. Its key still says capsule, so
            // it is shelved apart from real spheres.
            if (ws.halfSegment <= 0) return std::make_unique<btSphereShape>(ws.radius);
            // Bullet takes the distance between the centres of the two caps, which is twice
            // halfSegment.
            if (ws.axis == 0) return std::make_unique<btCapsuleShapeX>(ws.radius, ws.halfSegment * 2);
            if (ws.axis == 2) return std::make_unique<btCapsuleShapeZ>(ws.radius, ws.halfSegment * 2);
            return std::make_unique<btCapsuleShape>(ws.radius, ws.halfSegment * 2);
    }
    return nullptr;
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
    // A controller's collider is its own root without looking further up, so a rigid body above it
    // never takes it in.
    if (dynamic_cast<const CharacterController*>(&c)) {
        info.root = &c.gameObject();
        info.moving = info.controller = true;
        return info;
    }
    // Walks up from the collider's own object and stops at the first active mover. When one object
    // holds several, the order of its components decides.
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
    // Nothing moves it: the collider is its own root and moving stays false, which makes it a
    // fixed object.
    info.root = &c.gameObject();
    return info;
}

}  // namespace

// The list holds plain pointers while the entry owns the storage. Nothing is cleared here: a
// reused proxy relies on Recycle having reset it.
Proxy& PhysicsWorld::Impl::NewProxy(std::unique_ptr<Proxy>& storage) {
    if (!storage) storage = std::make_unique<Proxy>();
    Proxy& p = *storage;
    p.index = proxies.size();
    proxies.push_back(&p);
    return p;
}

// A shape of that description: a shelved one when there is one.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::ShelvedOrNew(const WorldShape& ws,
                                                                   const ShapeKey& key) {
    for (ShapeShelf& shelf : shapeShelves) {
        if (!(shelf.key == key) || shelf.shapes.empty()) continue;
        auto shape = std::move(shelf.shapes.back());
        shelf.shapes.pop_back();
        --shelvedShapes;
        return shape;
    }
    return MakeShape(ws);
}

// For parts of a compound: key goes back to the caller, who must keep it beside the shape to
// shelve it later.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::TakeShape(const WorldShape& ws, ShapeKey& key) {
    key = KeyOf(ws);
    return ShelvedOrNew(ws, key);
}

// The proxy's own shape when it has that description still.
void PhysicsWorld::Impl::TakeShape(const WorldShape& ws, Proxy& p) {
    const ShapeKey key = KeyOf(ws);
    // The usual case when a collider is switched off and on again: the shape is still in place and
    // nothing is allocated or shelved.
    if (p.shape && p.shapeKey == key) return;
    ShelveShape(std::move(p.shape), p.shapeKey);
    p.shape = ShelvedOrNew(ws, key);
    p.shapeKey = key;
}

// Takes ownership, so each early return destroys the shape. Compounds are refused because their
// key doesn't describe their children.
void PhysicsWorld::Impl::ShelveShape(std::unique_ptr<btCollisionShape> shape, const ShapeKey& key) {
    if (!shape || key.compound || shelvedShapes >= kMaxShelvedShapes) return;
    ShapeShelf* empty = nullptr;
    for (ShapeShelf& shelf : shapeShelves) {
        if (shelf.key == key) {
            shelf.shapes.push_back(std::move(shape));
            ++shelvedShapes;
            return;
        }
        // An empty shelf may be given a new key, but only once the loop has shown that no shelf
        // has this key already.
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
void PhysicsWorld::Impl::Recycle(Proxy& p) {
    // The Bullet body points at the shape, so it goes before the shape can be touched.
    p.body.reset();
    if (p.shapeKey.compound) {
        p.shape.reset();
        p.shapeKey = {};
    }
    // A compound holds bare pointers to its children. It was destroyed above, so they can now be
    // handed to the shelves, each with the key at the same index.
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

// The body must exist and group and mask must be set by now, as Bullet reads them when the body is
// added.
void PhysicsWorld::Impl::AddToWorld(Proxy& p) {
    if (p.inWorld) return;
    world.addRigidBody(&*p.body, p.group, p.mask);
    p.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(Proxy& p) {
    if (!p.inWorld) return;
    world.removeRigidBody(&*p.body);
    p.inWorld = false;
}

// Fills the gap with the last proxy: removing index 1 of 4 moves proxy 3 to slot 1 and corrects
// its index. The storage stays with its entry, so the caller must clear its own pointer to the
// proxy.
void PhysicsWorld::Impl::DestroyProxy(Proxy* p) {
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

// last belongs to the entry. Callers clear it once the problem is gone, so the same problem is
// logged again if it comes back.
void PhysicsWorld::Impl::ReportOnce(std::string& last, const std::string& text) {
    if (last == text) return;
    last = text;
    Log::Error(text);
}

// Compares with what RebuildCollider noted last. Position and rotation are left out: moving a
// collider needs no new shape.
bool PhysicsWorld::Impl::ColliderChanged(ColliderEntry& e) {
    const Collider& c = *e.collider;
    return !(c.shape() == e.shape) || e.transform->lossyScale() != e.scale || c.isTrigger != e.trigger ||
           e.transform->parent() != e.parent;
}

bool PhysicsWorld::Impl::BodyChanged(BodyEntry& b) {
    const Rigidbody& rb = *b.rb;
    return rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.drag != b.drag ||
           rb.angularDrag != b.angularDrag || rb.useGravity != b.useGravity ||
           rb.freezeRotation != b.freezeRotation || rb.constraints != b.constraints;
}

// Sets anyDirty along with the entries, since Refresh returns early without it. Objects that are
// being destroyed are passed over.
void PhysicsWorld::Impl::MarkSubtreeDirty(GameObject& root) {
    for (const auto& comp : root.components()) {
        auto* c = ComponentCast<Collider>(comp.get());
        if (c && !c->destroyPending() && c->entry_ && c->entry_->collider == c && IsOurs(*c)) {
            c->entry_->dirty = true;
            anyDirty = true;
        }
    }
    for (Transform* child : root.transform().children()) MarkSubtreeDirty(child->gameObject());
}

// The slot at the entry's index must hold that very entry. An entry of another world can have the
// same index but fails the pointer comparison.
bool PhysicsWorld::Impl::IsOurs(const Collider& c) const {
    const ColliderEntry* e = c.entry_;
    return e && e->index < colliders.size() && colliders[e->index].get() == e;
}

// The child's slot is set to null, not erased, because Bullet's compound child indices must keep
// matching the list until the body is rebuilt.
void PhysicsWorld::Impl::DetachFromBody(ColliderEntry& e) {
    if (!e.body) return;
    if (Proxy* p = e.body->proxy)
        for (auto& child : p->children)
            if (child == &e) child = nullptr;
    e.body->dirty = true;
    anyDirty = true;
    e.body = nullptr;
}

// Finds what changed, then rebuilds in a fixed order: which bodies are simulated, then colliders,
// then bodies. Each stage reads what the one before decided.
void PhysicsWorld::Impl::Refresh() {
    DeferSearchIfDynamic();
    for (auto& b : bodies)
        if (!b->dirty && BodyChanged(*b)) b->dirty = anyDirty = true;
    for (auto& e : colliders) {
        if (e->dirty) continue;
        // Colliders that could not be built are retried: their transform may be finite again.
        bool retry = !e->proxy && !e->body && !e->reported.empty();
        if (retry || ColliderChanged(*e)) e->dirty = anyDirty = true;
    }
    // Only proxies of dynamic bodies have an owner. Bodies already due for a rebuild skip the
    // matrix comparison.
    for (auto& p : proxies)
        if (p->owner && !p->owner->dirty && ChildrenMoved(*p)) p->owner->dirty = anyDirty = true;
    if (!anyDirty) return;
    anyDirty = false;

    // Settled before any collider is rebuilt, since RebuildCollider asks body->simulated. A body
    // that turns kinematic, or back, marks its subtree so that its colliders change between parts
    // and objects of their own.
    for (auto& b : bodies) {
        if (!b->dirty) continue;
        bool simulated = !b->rb->isKinematic && ValidMass(*b);
        if (simulated != b->simulated) {
            b->simulated = simulated;
            MarkSubtreeDirty(b->rb->gameObject());
        }
    }
    // Colliders come first because they choose their body and mark it dirty; RebuildBody then
    // gathers those that point to it.
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->dirty) RebuildCollider(*colliders[i]);
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->dirty) RebuildBody(*bodies[i]);
    // Detaching colliders raised the flag again, but the bodies it stood for have just been
    // rebuilt.
    anyDirty = false;
}

// A NaN mass fails the first comparison, and zero is refused too, as Bullet takes mass 0 to mean a
// static object. Zero drag is fine.
bool PhysicsWorld::Impl::ValidMass(BodyEntry& b) {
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

// Notes the current settings, takes down what was built before, and ends in one of three ways:
// nothing for an invalid shape, a part of a dynamic body, or a Bullet object of its own.
void PhysicsWorld::Impl::RebuildCollider(ColliderEntry& e) {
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
        // The text kept in e.reported is also what makes Refresh try this collider again, as it
        // has neither a proxy nor a body.
        ReportOnce(e.reported, fmt::format("{}: {}; the collider does nothing", Describe(c), ws.problem));
        return;
    }
    e.reported.clear();
    MoverInfo mover = MoverOf(c);
    BodyEntry* body = mover.rb ? mover.rb->entry_ : nullptr;
    // Only solid colliders join the compound, and only notes are made here: RebuildBody builds the
    // shape. A trigger goes on to get its own object, and so does a collider whose body is
    // kinematic or has an invalid mass.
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
    // Mass 0 keeps forces from moving it; its transform is what places it.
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
    // Fixed objects are masked against moving ones only, so two fixed colliders never form a pair.
    p.group = p.moving ? kMoving : kFixed;
    p.mask = p.moving ? (kMoving | kFixed) : kMoving;
    p.syncedMatrix = c.transform().localToWorldMatrix();
    p.synced = true;
    e.proxy = &p;
    e.worldShape = ws;
    e.shapeChangedAt = stepCount + 1;
    // The user index is an int, so only the low 32 bits of the step number fit.
    p.body->setUserIndex(int(uint32_t(e.shapeChangedAt)));
    p.body->setUserIndex2(p.trigger ? kTriggerMark : 0);
    if (Finite(p.syncedMatrix)) {
        AddToWorld(p);
        if (p.moving) p.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // The object is complete but stays out of the world as long as its matrix is not finite.
        p.parked = true;
    }
}

// A collider below a dynamic body that moved relative to it reshapes the body.
bool PhysicsWorld::Impl::ChildrenMoved(Proxy& p) {
    const Transform& bt = p.owner->rb->transform();
    glm::mat4 inv;
    bool haveInv = false;
    for (size_t i = 0; i < p.children.size(); ++i) {
        ColliderEntry* e = p.children[i];
        // Skips slots emptied by DetachFromBody, and colliders on the body's own object, which
        // cannot move relative to it.
        if (!e || &e->collider->transform() == &bt) continue;
        if (!haveInv) {
            inv = glm::inverse(bt.localToWorldMatrix());
            haveInv = true;
        }
        glm::mat4 rel = inv * e->collider->transform().localToWorldMatrix();
        // The tolerance absorbs rounding as the body travels. The comparison is with the offsets
        // of the last rebuild, so slow drift adds up until it counts: a child going from x = 1 to
        // 1.001 reshapes the body.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                if (std::fabs(rel[col][row] - p.childOffsets[i][col][row]) > 1e-5f) return true;
    }
    return false;
}

// Builds one Bullet body from the colliders that chose this entry, with its origin at their centre
// of mass, and carries the motion of the old body over.
void PhysicsWorld::Impl::RebuildBody(BodyEntry& b) {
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
    // The velocities must be read before DestroyProxy resets the Bullet body.
    if (b.proxy) {
        linear = b.proxy->body->getLinearVelocity();
        angular = b.proxy->body->getAngularVelocity();
        DestroyProxy(b.proxy);
        b.proxy = nullptr;
    }
    // A kinematic or invalid body has no Bullet object itself; its colliders have their own.
    if (!b.simulated) return;

    const Transform& t = rb.transform();
    const Vector3 bodyPos = t.position();
    const Quaternion bodyRot = t.rotation();
    const Quaternion invRot = Quaternion::Inverse(bodyRot);

    std::vector<ColliderEntry*> children;
    // Inactive objects are searched as well; the test on body picks out the colliders that belong
    // here.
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
    // The plain average of the collider centres, whatever their sizes: centres at x = 0 and x = 2
    // give 1, so the parts sit at -1 and +1 around it. Without children it stays as it was,
    // avoiding a division by zero.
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
        // The full matrix, scale included, because ChildrenMoved computes the same product to
        // compare with it.
        p.childOffsets.push_back(inv * children[i]->collider->transform().localToWorldMatrix());
    }
    p.com = ToBt(com);
    btVector3 inertia(0, 0, 0);
    // One collider lined up with the body is the body's shape itself: Bullet drops a compound child's
    // contact as soon as the boxes part by a hair, which would break a pushed body's contact every
    // few steps; a plain shape keeps its contact points while they stay within reach.
    const bool single =
        children.size() == 1 && Quaternion::Angle(local[0].second, Quaternion::identity()) < 1e-3f;
    // With mass 10 this gives an inertia of 1 on each axis, as there is no shape to work one out
    // from.
    if (children.empty()) {
        // A body without solid colliders still falls; it just meets nothing.
        inertia = btVector3(1, 1, 1) * (rb.mass * 0.1f);
        p.shape = std::move(compound);
        p.shapeKey.compound = true;
        p.compound = true;
    } else if (single) {
        // The centre of mass is this collider's own centre, so no offset is lost by dropping the
        // compound. The shape keeps its ordinary key and can be shelved later.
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
    p.body->setUserIndex2(kPartsMark);
    // Bullet places a body by its centre of mass: an unrotated body at (5, 0, 0) with com (0, 1,
    // 0) is put at (5, 1, 0).
    btTransform pose = Pose(bodyPos, bodyRot) * btTransform(btQuaternion::getIdentity(), p.com);
    p.body->setWorldTransform(pose);
    p.body->setInterpolationWorldTransform(pose);
    // Maps drag from zero upwards into Bullet's damping range of 0 to 1: drag 0 gives 0, 1 gives
    // 0.5 and 3 gives 0.75.
    p.body->setDamping(rb.drag / (1 + rb.drag), rb.angularDrag / (1 + rb.angularDrag));
    int c = rb.constraints;
    auto free = [&](int bit) { return (c & bit) ? 0.0f : 1.0f; };
    p.body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                      free(RigidbodyConstraints::FreezePositionY),
                                      free(RigidbodyConstraints::FreezePositionZ)));
    // Added to the local copy, so rb.constraints stays as it was set and BodyChanged sees no
    // difference.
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
        // Leaves before the velocity requests are used, so they stay on the rigid body.
        return;
    }
    AddToWorld(p);
    p.body->setActivationState(DISABLE_DEACTIVATION);
    // Has to follow AddToWorld, where Bullet gives the body the world's gravity.
    ApplyGravity(p);
    // A velocity asked for wins over the one carried from the old body. It is cleared once used,
    // or the next rebuild would apply it again.
    if (rb.setVelocity_) linear = ToBt(*rb.setVelocity_);
    if (rb.setAngularVelocity_) angular = ToBt(*rb.setAngularVelocity_);
    rb.setVelocity_.reset();
    rb.setAngularVelocity_.reset();
    // Frozen axes have factor 0 and lose their share: (3, 5, 0) with X frozen becomes (0, 5, 0).
    p.body->setLinearVelocity(linear * p.body->getLinearFactor());
    p.body->setAngularVelocity(angular * p.body->getAngularFactor());
}

// For proxies of dynamic bodies only, as it reads the owner. The flag is needed besides the zero
// vector: without it the next change of the world's gravity would reach this body too.
void PhysicsWorld::Impl::ApplyGravity(Proxy& p) {
    bool use = p.owner->rb->useGravity;
    int flags = p.body->getFlags();
    p.body->setFlags(use ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    p.body->setGravity(use ? world.getGravity() : btVector3(0, 0, 0));
}
