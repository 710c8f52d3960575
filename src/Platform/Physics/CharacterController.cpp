#include "Platform/Physics/CharacterController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/ColliderGeometry.h"
#include "Platform/Physics/PhysicsWorld.h"

REGISTER_COMPONENT(CharacterController);

namespace {
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
}  // namespace

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    s.upright = true;
    return s;
}

int CharacterController::Move(Vector3 motion) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!isActiveAndEnabled() || !world || !world->IsRegistered(*this)) return CollisionFlags::None;
    if (!motion.isFinite()) {
        Log::Error(fmt::format("CharacterController on {}: motion {} is not finite; ignored",
                               transform().Path(), ToString(motion)));
        return CollisionFlags::None;
    }
    WorldShape ws = WorldShapeOf(*this);
    if (!ws.valid()) return CollisionFlags::None;

    const float r = ws.radius, hs = ws.halfSegment;
    const float skin = std::max(skinWidth, 1e-3f);
    const float cosLimit = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const Vector3 start = ws.position;
    Vector3 pos = start;
    int flags = CollisionFlags::None;
    bool grounded = false;

    // Nothing else moves while this move is worked out: the transforms are synced once for all its queries.
    world->SyncTransforms();
    auto sweep = [&](Vector3 from, Vector3 to) { return world->SweepCapsule(*this, from, to, r, hs, false); };
    // Moves along delta up to the first surface, keeping the skin gap; returns the hit, if any.
    auto advance = [&](Vector3 delta) -> std::optional<PhysicsWorld::SweepHit> {
        float len = delta.magnitude();
        if (len < 1e-7f) return std::nullopt;
        auto hit = sweep(pos, pos + delta);
        if (!hit) {
            pos += delta;
            return std::nullopt;
        }
        pos += delta * (std::max(0.0f, hit->fraction * len - skin) / len);
        return hit;
    };

    // Out of anything we were pushed into since the last move.
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        auto pens = world->CapsulePenetrations(*this, pos, r, hs, false);
        if (pens.empty()) break;
        const auto& deepest = *std::max_element(
            pens.begin(), pens.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
        pos += deepest.normal * (deepest.depth + skin * 0.5f);
    }

    const Vector3 freed = pos;
    const Vector3 horizontal(motion.x, 0, motion.z);
    // One try at the move: up by the step, along, then down again. A step that lands on something too
    // steep to stand on (the edge of a block higher than the step, a steep ramp) is not a step: the move
    // is tried again without it, so the controller never ratchets up a wall.
    auto attempt = [&](bool step) {
        pos = freed;
        flags = CollisionFlags::None;
        grounded = false;
        float stepped = 0;
        if (step) {
            float before = pos.y;
            if (advance(Vector3(0, stepOffset, 0))) flags |= CollisionFlags::Above;
            stepped = pos.y - before;
        }
        if (motion.y > 0 && advance(Vector3(0, motion.y, 0))) flags |= CollisionFlags::Above;

        // Collide and slide: what is left of the motion follows the surface it met; slopes steeper than the
        // limit count as walls.
        Vector3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
            Vector3 target = pos + remaining;
            auto hit = advance(remaining);
            if (!hit) break;
            Vector3 n = hit->normal;
            if (n.y < cosLimit) {
                flags |= CollisionFlags::Sides;
                n.y = 0;
                if (n.sqrMagnitude() < 1e-10f) break;
                n.Normalize();
            }
            remaining = Vector3::ProjectOnPlane(target - pos, n);
            if (Vector3::Dot(remaining, horizontal) <= 0) break;  // never bounce back
        }

        // Down again: the step we took up, the motion's fall, and a little probe to know whether we stand.
        const float down = stepped + std::max(0.0f, -motion.y);
        const float probe = down + skin * 2;
        if (auto hit = sweep(pos, pos - Vector3(0, probe, 0))) {
            float distance = hit->fraction * probe;
            pos.y -= std::min(down, std::max(0.0f, distance - skin));
            if (hit->normal.y >= cosLimit) {
                grounded = true;
                flags |= CollisionFlags::Below;
            } else {
                flags |= CollisionFlags::Sides;
                if (stepped > 0) return false;
            }
        } else {
            pos.y -= down;
        }
        return true;
    };
    const bool canStep = stepOffset > 0 && horizontal.sqrMagnitude() > 1e-12f;
    if (!canStep || !attempt(true)) attempt(false);

    Vector3 delta = pos - start;
    if (delta.magnitude() >= minMoveDistance)
        transform().SetPosition(transform().position() + delta);
    else
        delta = Vector3::zero();
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vector3::zero();
    grounded_ = grounded;
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    return grounded_;
}
