// After a step: the trigger pairs that overlap on the final positions and the solid contacts, keyed by
// registration order, diffed against the last step into enters and exits, then delivered (enters,
// contacts, exits) to the behaviours of each side, checking before every call that both sides still stand.
#include <algorithm>

#include "Platform/Core/ComponentCast.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/PhysicsWorldImpl.h"

namespace {

// A contact counts within a small offset, so that a body resting on another does not flicker in and out.
// (Trigger pairs overlap once their shapes touch.)
constexpr float kContactOffset = 0.02f;

uint64_t PairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

// Behaviours that hear about a collider's contacts: those on its object and on its rigid body's object.
template <class F>
void ForEachListener(Collider& c, Hook hook, F&& fn) {
    GameObject* objects[2] = {&c.gameObject(), nullptr};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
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
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    for (GameObject* g : objects) {
        if (!g) continue;
        for (const auto& comp : g->components())
            if ((comp->type().hooks & hooks) != 0) found = true;
    }
    return found;
}

// Keeps a per-step list at least twice as roomy as its last peak, so that the lists of a steady scene
// stop growing early instead of reaching a new power of two now and then mid-play.
template <class V>
void KeepRoom(V& v) {
    if (v.size() * 2 > v.capacity()) v.reserve(v.size() * 4);
}

}  // namespace

// Trigger pairs are tested after the step on the final positions (Overlaps); contact points for them
// would be made and thrown away, and they are most of the narrow phase's work in a busy scene.
// (Triggers are the objects without contact response: the flag is read off Bullet's object, not ours.)
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The collider's shape in the world after this step, made once per step.
const WorldShape& PhysicsWorld::Impl::ShapeNow(ColliderEntry& e) {
    // Colliders with a Bullet object of their own do not move in the step: their shape is the one made
    // when they were synced. Parts of dynamic bodies moved with the body.
    if (e.proxy) return e.worldShape;
    if (e.shapeStep != stepCount) {
        e.worldShape = WorldShapeOf(*e.collider);
        e.shapeStep = stepCount;
    }
    return e.worldShape;
}

// The step number a Bullet pair carries, 0 for none.
uint32_t& StepMark(btBroadphasePair& pair) { return reinterpret_cast<uint32_t&>(pair.m_internalTmpValue); }

// Trigger pairs found overlapping after the step. A pair found live and overlapping on the step before
// whose shapes have not changed since needs no new test: a crowd standing together costs a glance at
// each pair.
void PhysicsWorld::Impl::CollectTriggers() {
    const uint32_t step = uint32_t(stepCount);
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* oa = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const int marks = oa->getUserIndex2() | ob->getUserIndex2();
        if (!(marks & kTriggerMark)) continue;
        // Live, overlapping on the step before and neither shape changed since: still overlapping.
        const uint32_t mark = StepMark(pairs[i]);
        if (!(marks & kPartsMark) && mark != 0 && mark + 1 == step && uint32_t(oa->getUserIndex()) != step &&
            uint32_t(ob->getUserIndex()) != step) {
            StepMark(pairs[i]) = step;
            ++liveSeen;
            continue;
        }
        Proxy* pa = ProxyOf(oa);
        Proxy* pb = ProxyOf(ob);
        if (!pa || !pb || !(pa->trigger || pb->trigger) || !pa->inWorld || !pb->inWorld) continue;
        if (!pa->owner && !pb->owner) {
            if (pa->collider && pb->collider && pa->collider != pb->collider)
                CollectTrigger(pairs[i], i, *pa->collider, *pb->collider);
            continue;
        }
        ForEachColliderOf(*pa, [&](ColliderEntry& ea) {
            ForEachColliderOf(*pb, [&](ColliderEntry& eb) {
                if (&ea != &eb) CollectPartTrigger(ea, eb);
            });
        });
    }
}

void PhysicsWorld::Impl::CollectTrigger(btBroadphasePair& pair, int index, ColliderEntry& ea,
                                        ColliderEntry& eb) {
    ColliderEntry* ca = &ea;
    ColliderEntry* cb = &eb;
    if (ca->serial > cb->serial) std::swap(ca, cb);
    const uint32_t step = uint32_t(stepCount);
    uint32_t& mark = StepMark(pair);
    const bool wasLive = mark != 0 && mark + 1 == step;
    if (wasLive && ca->shapeChangedAt != stepCount && cb->shapeChangedAt != stepCount) {
        mark = step;
        ++liveSeen;
        return;
    }
    const WorldShape& sa = ShapeNow(*ca);
    const WorldShape& sb = ShapeNow(*cb);
    const bool overlap = sa.valid() && sb.valid() && Overlaps(sa, sb);
    const uint64_t key = PairKey(ca->serial, cb->serial);
    if (wasLive) {
        if (overlap) {
            mark = step;
            ++liveSeen;
        } else {
            gone.push_back(key);
        }
        return;
    }
    // (A live pair apart again after a step unseen is left to the full look at the live pairs.)
    if (!overlap) return;
    if (const uint32_t at = liveIndex.Find(key); at != PairIndex::kNone) {
        // Live from before its Bullet pair was made (a collider rebuilt) or kept while waiting for a
        // destruction.
        live[at].seenStep = step;
        mark = step;
        ++liveSeen;
        return;
    }
    rawTriggers.push_back({key, ca->collider, cb->collider, ca->generation, cb->generation, step, index});
}

// Parts of dynamic bodies share their body's Bullet pair with its other parts: found by key.
void PhysicsWorld::Impl::CollectPartTrigger(ColliderEntry& ea, ColliderEntry& eb) {
    ColliderEntry* ca = &ea;
    ColliderEntry* cb = &eb;
    if (ca->serial > cb->serial) std::swap(ca, cb);
    const uint32_t step = uint32_t(stepCount);
    const WorldShape& sa = ShapeNow(*ca);
    const WorldShape& sb = ShapeNow(*cb);
    const bool overlap = sa.valid() && sb.valid() && Overlaps(sa, sb);
    const uint64_t key = PairKey(ca->serial, cb->serial);
    const uint32_t at = liveIndex.Find(key);
    if (at == PairIndex::kNone) {
        if (overlap)
            rawTriggers.push_back({key, ca->collider, cb->collider, ca->generation, cb->generation, step});
        return;
    }
    if (!overlap) {
        gone.push_back(key);
        return;
    }
    liveSeen += live[at].seenStep != step;
    live[at].seenStep = step;
}

void PhysicsWorld::Impl::MarkSeenByBulletPairs() {
    const uint32_t step = uint32_t(stepCount);
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        if (StepMark(pairs[i]) != step) continue;
        Proxy* pa = ProxyOf(pairs[i].m_pProxy0);
        Proxy* pb = ProxyOf(pairs[i].m_pProxy1);
        if (!pa || !pb || pa->owner || pb->owner || !pa->collider || !pb->collider) continue;
        const uint32_t at = liveIndex.Find(PairKey(pa->collider->serial, pb->collider->serial));
        if (at != PairIndex::kNone) live[at].seenStep = step;
    }
}

void PhysicsWorld::Impl::CollectPairs() {
    rawTriggers.clear();
    rawContacts.clear();
    ++stepCount;
    liveSeen = 0;
    gone.clear();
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
                                   cb->collider, cb->generation, ContactPoint{point, normal, d}, impulse, va,
                                   vb});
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

void PhysicsWorld::Impl::DiffTriggers() {
    enters.clear();
    exits.clear();
    const uint32_t triggerHooks = HookOnTriggerEnter | HookOnTriggerExit;
    for (const LivePair& p : rawTriggers) {
        if (Pending(p)) continue;
        if (!HasListener(*p.a, triggerHooks) && !HasListener(*p.b, triggerHooks)) continue;
        enters.push_back(p);
    }
    // Gone this step; a side waiting for its destruction keeps the pair until it is destroyed.
    const uint32_t step = uint32_t(stepCount);
    if (liveSeen + gone.size() == live.size()) {
        // Every live pair that is not seen was found apart.
        for (uint64_t key : gone) {
            const uint32_t at = liveIndex.Find(key);
            if (Pending(live[at])) continue;
            exits.push_back(live[at]);
            RemoveLive(at);
        }
    } else {
        // Some went unseen (their Bullet pair went): every live pair is looked at.
        MarkSeenByBulletPairs();
        for (size_t i = 0; i < live.size();) {
            if (live[i].seenStep == step || Pending(live[i])) {
                ++i;
                continue;
            }
            exits.push_back(live[i]);
            RemoveLive(i);
        }
    }
    std::sort(exits.begin(), exits.end(), [](const LivePair& x, const LivePair& y) { return x.key < y.key; });
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (const LivePair& p : enters) {
        if (p.bulletPair >= 0) StepMark(pairs[p.bulletPair]) = step;
        AddLive(p);
    }
    KeepRoom(live);
    KeepRoom(enters);
    KeepRoom(exits);
    KeepRoom(gone);
}

PhysicsWorld::Impl::LivePair* PhysicsWorld::Impl::FindLive(const LivePair& p) {
    const uint32_t at = liveIndex.Find(p.key);
    if (at == PairIndex::kNone) return nullptr;
    LivePair& l = live[at];
    return l.genA == p.genA && l.genB == p.genB ? &l : nullptr;
}

void PhysicsWorld::Impl::AddLive(const LivePair& p) {
    liveIndex.Set(p.key, uint32_t(live.size()));
    live.push_back(p);
}

void PhysicsWorld::Impl::RemoveLive(size_t i) {
    liveIndex.Erase(live[i].key);
    if (i + 1 != live.size()) {
        live[i] = live.back();
        liveIndex.Set(live[i].key, uint32_t(i));
    }
    live.pop_back();
}

void PhysicsWorld::Impl::DeliverTrigger(const LivePair& p, Hook hook, bool mustBeLive) {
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
                if (hook == HookOnTriggerEnter)
                    b.OnTriggerEnter(other);
                else
                    b.OnTriggerExit(other);
            });
            return true;
        });
    }
}

void PhysicsWorld::Impl::DeliverContacts() {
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

void PhysicsWorld::Impl::DeliverEvents() {
    // Enters first: a body passing from one trigger into the next is never in neither.
    for (const LivePair& p : enters) DeliverTrigger(p, HookOnTriggerEnter, true);
    DeliverContacts();
    for (const LivePair& p : exits) DeliverTrigger(p, HookOnTriggerExit, false);
}

// Pairs of a leaving collider end now; the other side hears OnTriggerExit.
void PhysicsWorld::Impl::EndPairsOf(Collider& leaving, bool deliver) {
    const size_t from = ended.size();
    struct Unwind {
        std::vector<LivePair>& list;
        size_t size;
        ~Unwind() { list.resize(size); }
    } unwind{ended, from};
    for (size_t i = 0; i < live.size();) {
        if (live[i].a != &leaving && live[i].b != &leaving) {
            ++i;
            continue;
        }
        ended.push_back(live[i]);
        RemoveLive(i);
    }
    std::sort(ended.begin() + std::ptrdiff_t(from), ended.end(),
              [](const LivePair& x, const LivePair& y) { return x.key < y.key; });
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
