// The interface: the order of a step, and the entries colliders and bodies register (reused when they go).
#include "Platform/Physics/PhysicsWorld.h"

#include <algorithm>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/PhysicsWorldImpl.h"

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(o.gravity_));
    // Sleeping fixed colliders keep their boxes; the ones that move get them updated one by one.
    world.setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(&NearCallback);
    // Boxes of moving objects are stretched ahead of them by half their size, so that an object moving
    // steadily re-files itself in the tree every few steps rather than every step.
    broadphase.setVelocityPrediction(1.0f);
    // While a body is dynamic, pairs are searched once per step for everything that moved, tree against
    // tree, rather than for each moved box as it is re-filed (which walks both trees for every bullet in
    // flight). What the step itself moves afterwards searches at once (RefileAfterStep). Without one,
    // see SearchForNextStep.
    broadphase.m_deferedcollide = true;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& p : proxies)
        if (p->inWorld) world.removeRigidBody(&*p->body);
    proxies.clear();
    for (auto& e : colliders) e->collider->entry_ = nullptr;
    for (auto& b : bodies) b->rb->entry_ = nullptr;
}

namespace {
const bool kRegistered = [] {
    EngineModules::Register(
        {"physics", EngineModules::Rank::Physics, [](World& w) { w.AddSubsystem<PhysicsWorld>(); }});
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
        Log::Error(
            fmt::format("Physics gravity {} is not finite; it stays {}", ToString(g), ToString(gravity_)));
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
    m.SearchForNextStep();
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
    e->transform = &c.transform();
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
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->entry_->serial < b->entry_->serial; });
    return out;
}

size_t PhysicsWorld::bodyCount() const {
    size_t n = 0;
    for (auto& p : impl_->proxies) n += p->inWorld;
    return n;
}
