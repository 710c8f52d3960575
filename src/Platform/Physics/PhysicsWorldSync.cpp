// Transforms into Bullet before a step (requested moves, forces, what others moved: kinematic moves
// become velocities, long ones teleports) and the dynamic bodies back out after it, their boxes re-filed
// so that the pairs collected next see where they ended up.
#include "Platform/Core/Log.h"
#include "Platform/Physics/PhysicsWorldImpl.h"

namespace {

// A move longer than this in one step is a teleport, not a velocity.
constexpr float kTeleportDistance = 5.0f;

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

}  // namespace

// Dynamic bodies are filed as Bullet files them (their box spans the step's motion).
void DynamicsWorld::updateAabbs() {
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        btBroadphaseProxy* filed = o->getBroadphaseHandle();
        if (filed && o->isStaticOrKinematicObject()) {
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            lo -= reach;
            hi += reach;
            if (lo == filed->m_aabbMin && hi == filed->m_aabbMax) continue;
            // As updateSingleAabb files it (which reports boxes too large to be sound).
            if ((hi - lo).length2() < btScalar(1e12)) {
                getBroadphase()->setAabb(filed, lo, hi, m_dispatcher1);
                continue;
            }
        }
        updateSingleAabb(o);
    }
}

bool PhysicsWorld::Impl::AnyDynamic() const {
    for (const auto& b : bodies)
        if (!b->rb->isKinematic) return true;
    return false;
}

void PhysicsWorld::Impl::DeferSearchIfDynamic() {
    if (!broadphase.m_deferedcollide && AnyDynamic()) broadphase.m_deferedcollide = true;
}

void PhysicsWorld::Impl::SearchForNextStep() { broadphase.m_deferedcollide = AnyDynamic(); }

void PhysicsWorld::Impl::ApplyRequestedMoves(float dt) {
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
void PhysicsWorld::Impl::SyncProxy(Proxy& p, bool beforeStep, bool afterStep) {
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
    const Transform& t = *e.transform;
    const glm::mat4& m = t.localToWorldMatrix();
    if (p.synced && m == p.syncedMatrix && !p.parked) return;
    if (!Finite(m)) {
        if (!e.nanReported)
            Log::Error(
                fmt::format("{}: its position is not a finite number; the collider leaves the world "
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
    e.shapeChangedAt = stepCount + 1;
    p.body->setUserIndex(int(uint32_t(e.shapeChangedAt)));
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

void PhysicsWorld::Impl::SyncProxies(bool beforeStep) {
    for (size_t i = 0; i < proxies.size(); ++i) SyncProxy(*proxies[i], beforeStep);
}

void PhysicsWorld::Impl::SyncAll() {
    Refresh();
    SyncProxies(false);
}

void PhysicsWorld::Impl::ApplyForces() {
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
void PhysicsWorld::Impl::RefileAfterStep(btRigidBody& body, bool added) {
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

void PhysicsWorld::Impl::WriteBack() {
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
