// Queries against the colliders as they stand now: a ray, a capsule swept along a move, the overlaps of a
// capsule. Solid colliders only; a controller's own object is left out of its queries. Each syncs the
// moved transforms first unless the caller has just done so.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

#include "Platform/Core/Log.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/PhysicsWorldImpl.h"

namespace {

// Also makes an endless ray usable: with maxDistance at infinity, std::min gives 1e5, so the end
// point stays finite for Bullet. Colliders further away than this are not reported.
constexpr float kMaxRayLength = 1e5f;

// The needsCollision overrides below replace Bullet's own group and mask test, so a mask of 0 has
// to be turned away here. A null proxy is accepted as input and refused.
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
    // Bullet takes the returned fraction as the new limit of the search. A proxy with an owner can
    // stand for several colliders, so the child index, which Bullet passes in m_triangleIndex,
    // picks the one that was hit; without shape info, child 0 is taken.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Proxy* p = ProxyOf(r.m_collisionObject);
        ColliderEntry* e =
            p->owner ? p->ChildAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : p->collider;
        // Returning the unchanged fraction drops this hit and leaves the search open for colliders
        // behind it.
        if (!e) return m_closestHitFraction;
        collider = e->collider;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    // Compared with each proxy's root, so that the sweep does not stop at the controller's own
    // colliders.
    const GameObject* selfRoot;
    // Unit length, which needs from and to to differ; SweepCapsule returns early on moves too
    // short for that.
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
        // The normal can arrive in the hit object's space and must be turned into world space
        // before it is compared with direction. Moving down onto a floor gives a dot product of -1
        // and counts; sliding along a wall gives 0 and is skipped.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces behind the motion (touching ones, moving away) do not stop it.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        Proxy* p = ProxyOf(r.m_hitCollisionObject);
        ColliderEntry* e =
            p->owner ? p->ChildAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0) : p->collider;
        // Unlike the ray, a hit without an entry still stops the sweep, so the reported collider
        // can be null.
        collider = e ? e->collider : nullptr;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Gathers every overlapping contact point rather than the closest one, so a single obstacle can
// appear several times in found.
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
        // Bullet also reports points that are close but not yet touching; those have a distance of
        // zero or more and are no overlap.
        if (d >= 0) return 0;
        // Bullet's normal points from the second object towards the first. It is flipped when the
        // probe is the second, so the stored normal leads out of the obstacle towards the probe.
        // The depth is stored positive: a distance of -0.02 becomes 0.02.
        btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found.push_back({FromBt(n), -d});
        return 0;
    }
};

// Bullet's capsule height is the distance between its two cap centres, without the radius: radius
// 0.5 and halfSegment 0.5 give a height of 1 and a capsule 2 tall. With no segment left, a sphere
// is the same shape.
std::unique_ptr<btConvexShape> CapsuleShape(float radius, float halfSegment) {
    if (halfSegment <= 0) return std::make_unique<btSphereShape>(radius);
    return std::make_unique<btCapsuleShape>(radius, halfSegment * 2);
}

// Sizes are matched exactly, so a caller should pass the same floats each time to reuse a shape.
// The shape stays owned by kept and a later call may evict it, so use the reference for the
// current query and do not store it.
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
    // The direction needs no unit length, but one shorter than 1e-6 (1e-12 squared) cannot be
    // normalised reliably. An infinite maxDistance passes; NaN does not.
    if (!ray.origin.isFinite() || !ray.direction.isFinite() || ray.direction.sqrMagnitude() < 1e-12f ||
        std::isnan(maxDistance)) {
        Log::Error(fmt::format("Physics.Raycast from {} along {} is not a valid ray", ToString(ray.origin),
                               ToString(ray.direction)));
        return std::nullopt;
    }
    // A quiet miss rather than an error, decided before paying for the sync.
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
    // The fraction runs along from-to, which is length long: 0.25 of a 40 unit ray is a distance
    // of 10.
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = cb.collider;
    return hit;
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepCapsule(const CharacterController& self,
                                                                 Vector3 from, Vector3 to, float radius,
                                                                 float halfSegment, bool sync) {
    // Moves shorter than 1e-7 count as no move and hit nothing; they would give the callback no
    // usable direction.
    if ((to - from).sqrMagnitude() < 1e-14f) return std::nullopt;
    if (sync) SyncTransforms();
    btConvexShape& shape = QueryCapsule(impl_->queryShapes, radius, halfSegment);
    // Both ends have no rotation, so the capsule stays upright along Y whatever the controller's
    // rotation is.
    btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), &self.gameObject());
    impl_->world.convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) return std::nullopt;
    // The first value is the share of the move that is free: 0.25 on a move of 2 units means
    // contact after 0.5.
    return SweepHit{cb.m_closestHitFraction, FromBt(cb.m_hitNormalWorld).normalized(), cb.collider};
}

std::vector<PhysicsWorld::Penetration> PhysicsWorld::CapsulePenetrations(const CharacterController& self,
                                                                         Vector3 center, float radius,
                                                                         float halfSegment, bool sync) {
    if (sync) SyncTransforms();
    // A temporary object that is never added to the world; contactTest checks it against what is
    // there. It borrows the cached shape and does not free it.
    btCollisionObject probe;
    probe.setCollisionShape(&QueryCapsule(impl_->queryShapes, radius, halfSegment));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    PenetrationCallback cb(&probe, &self.gameObject());
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}
