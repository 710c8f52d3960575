#include "Platform/Navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Physics/PhysicsWorld.h"

REGISTER_COMPONENT(NavMeshAgent);

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Slower than this the agent keeps its heading.
constexpr float kTurnSpeed = 0.05f;

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

NavigationSystem* System() { return NavigationSystem::Current(); }

// Turns `from` by at most maxDegrees towards heading along the unit ground direction (dx, dz). Every
// walking agent turns every frame, so the usual cases (a body that only ever turned about the vertical)
// are worked out on the half angles directly instead of through a general rotation's trigonometry.
Quaternion TurnTowards(Quaternion from, float dx, float dz, float maxDegrees) {
    // The yaw whose forward is (dx, 0, dz): cos and sin of half of it, from cos(yaw) = dz.
    const float c = std::sqrt(std::max(0.0f, (1.0f + dz) * 0.5f));
    const float s = std::copysign(std::sqrt(std::max(0.0f, (1.0f - dz) * 0.5f)), dx);
    const Quaternion f = from.normalized();
    const float d = Quaternion::Dot(f, Quaternion(0, s, 0, c));
    // Within reach: the angle between the two, 2 acos(|d|), is at most maxDegrees.
    const float half = maxDegrees * 0.5f * Mathf::Deg2Rad;
    if (maxDegrees >= 360.0f || std::fabs(d) >= std::cos(half)) return {0, s, 0, c};
    if (f.x != 0 || f.z != 0) return Quaternion::RotateTowards(from, {0, s, 0, c}, maxDegrees);
    // Both about the vertical: step the half angle of `from` by maxDegrees / 2 the short way round.
    const float ws = d < 0 ? -s : s, wc = d < 0 ? -c : c;        // the same heading, on f's side
    const float turn = f.w * ws - f.y * wc >= 0 ? 1.0f : -1.0f;  // sign of sin(want - from)
    const float sh = std::sin(half) * turn, ch = std::cos(half);
    return {0, f.y * ch + f.w * sh, 0, f.w * ch - f.y * sh};
}

}  // namespace

void NavMeshAgent::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->MoversChanged(gameObject());
    // A world built without the engine modules (a unit test of game code) leaves the agent inert.
    if (NavigationSystem* nav = System()) nav->Enabled(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* nav = System()) nav->Disabled(*this);
    if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->MoversChanged(gameObject());
}

Vector3 NavMeshAgent::surfacePosition() const {
    float offset = std::isfinite(baseOffset) ? baseOffset : 0.0f;
    return transform().position() - Vector3::up() * offset;
}

void NavMeshAgent::WriteTransform(Vector3 surfacePoint, float dt, Vector3 v) {
    float offset = std::isfinite(baseOffset) ? baseOffset : 0.0f;
    Transform& t = transform();
    const Vector3 at = surfacePoint + Vector3::up() * offset;
    const float flatSpeed = std::sqrt(v.x * v.x + v.z * v.z);
    if (updateRotation && dt > 0 && flatSpeed > kTurnSpeed && std::isfinite(angularSpeed)) {
        // Read before the move, while the transform's world values are still up to date.
        t.SetPositionAndRotation(at, TurnTowards(t.rotation(), v.x / flatSpeed, v.z / flatSpeed,
                                                 std::max(0.0f, angularSpeed) * dt));
    } else if (Moves(t, at)) {  // an agent at rest leaves its transform be
        t.SetPosition(at);
    }
    // At the root the transform holds exactly what was set; under a parent it is read back.
    written_ = t.parent() ? t.position() : at;
    asked_ = at;
    hasWritten_ = true;
}

bool NavMeshAgent::Moves(const Transform& t, Vector3 at) const {
    if (!t.parent()) return t.localPosition() != at;
    // Under a parent the point set is not always the point read back: the same point asked for again,
    // with the transform still where it was left, is no move.
    return !hasWritten_ || at != asked_ || t.position() != written_;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!target.isFinite()) {
        Log::Error(fmt::format("NavMeshAgent on {}: destination {} is not a finite number; ignored",
                               transform().Path(), ToString(target)));
        return false;
    }
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    NavigationSystem* nav = System();
    if (!nav || crowdIndex_ < 0) return false;
    return nav->RequestDestination(*this);
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : transform().position(); }

bool NavMeshAgent::Warp(Vector3 position) {
    if (!position.isFinite()) {
        Log::Error(fmt::format("NavMeshAgent on {}: Warp to {} is not a finite position; ignored",
                               transform().Path(), ToString(position)));
        return false;
    }
    NavigationSystem* nav = System();
    hasDestination_ = arrived_ = false;
    if (!nav || !isActiveAndEnabled()) {
        transform().SetPosition(position);
        return false;
    }
    if (crowdIndex_ >= 0) {
        if (nav->Place(*this, position, false)) return true;
        transform().SetPosition(position + Vector3::up() * baseOffset);
        return false;
    }
    transform().SetPosition(position + Vector3::up() * baseOffset);
    if (!nav->mesh()) return false;  // said so when it was enabled
    reported_ = false;
    nav->Enabled(*this);
    return crowdIndex_ >= 0;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = arrived_ = false;
    NavigationSystem* nav = System();
    if (nav && nav->crowd() && crowdIndex_ >= 0) nav->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::isStopped() const { return stopped_; }

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd() || crowdIndex_ < 0) return;
    if (stopped) {
        const float zero[3] = {0, 0, 0};
        nav->crowd()->requestMoveVelocity(crowdIndex_, zero);
    } else if (hasDestination_ && !arrived_) {
        nav->RequestDestination(*this);
    }
}

Vector3 NavMeshAgent::velocity() const {
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd() || crowdIndex_ < 0) return {};
    return V(nav->crowd()->getAgent(crowdIndex_)->vel);
}

void NavMeshAgent::SetVelocity(Vector3 v) {
    if (!v.isFinite()) {
        Log::Error(fmt::format("NavMeshAgent on {}: velocity {} is not a finite number; ignored",
                               transform().Path(), ToString(v)));
        return;
    }
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd() || crowdIndex_ < 0) return;
    dtCrowdAgent* ag = nav->crowd()->getEditableAgent(crowdIndex_);
    ag->vel[0] = ag->nvel[0] = v.x;
    ag->vel[1] = ag->nvel[1] = v.y;
    ag->vel[2] = ag->nvel[2] = v.z;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd() || crowdIndex_ < 0) return {};
    return V(nav->crowd()->getAgent(crowdIndex_)->nvel);
}

bool NavMeshAgent::isOnNavMesh() const { return crowdIndex_ >= 0; }

bool NavMeshAgent::hasPath() const {
    if (crowdIndex_ < 0 || !hasDestination_) return false;
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd()) return false;
    const dtCrowdAgent* ag = nav->crowd()->getAgent(crowdIndex_);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID || arrived_ || stopped_ ||
           linkPhase_ != LinkPhase::None;
}

bool NavMeshAgent::pathPending() const {
    if (crowdIndex_ < 0) return false;
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd()) return false;
    unsigned char s = nav->crowd()->getAgent(crowdIndex_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd() || !nav->mesh() || crowdIndex_ < 0) return kInfinity;
    if (!hasDestination_) return 0;
    if (pathPending()) return kInfinity;
    const dtCrowdAgent* ag = nav->crowd()->getAgent(crowdIndex_);
    if (linkPhase_ != LinkPhase::None)
        return Vector3::Distance(V(ag->npos), link_.endPos) + Vector3::Distance(link_.endPos, destination_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Vector3::Distance(V(ag->npos), destination_);
    return nav->mesh()->PathLength(ag->corridor.getPath(), ag->corridor.getPathCount(), V(ag->npos),
                                   V(ag->corridor.getTarget()));
}

bool NavMeshAgent::isOnOffMeshLink() const {
    return linkPhase_ == LinkPhase::Auto || linkPhase_ == LinkPhase::Held;
}

NavMeshAgent::OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    return isOnOffMeshLink() ? link_ : OffMeshLinkData{};
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (linkPhase_ != LinkPhase::Held) return;
    NavigationSystem* nav = System();
    WriteTransform(link_.endPos, 0, {});
    if (!nav || !nav->crowd() || crowdIndex_ < 0) {
        linkPhase_ = LinkPhase::None;
        return;
    }
    if (nav->crowd()->getAgent(crowdIndex_)->state == DT_CROWDAGENT_STATE_OFFMESH) {
        linkPhase_ = LinkPhase::Landing;
        return;
    }
    linkPhase_ = LinkPhase::None;
    link_.valid = false;
    if (hasDestination_ && !arrived_) nav->RequestDestination(*this);
}

Vector3 NavMeshAgent::nextPosition() const {
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd() || crowdIndex_ < 0) return transform().position();
    return V(nav->crowd()->getAgent(crowdIndex_)->npos) + Vector3::up() * baseOffset;
}

void NavMeshAgent::SetNextPosition(Vector3 p) {
    if (!p.isFinite()) {
        Log::Error(fmt::format("NavMeshAgent on {}: next position {} is not a finite number; ignored",
                               transform().Path(), ToString(p)));
        return;
    }
    NavigationSystem* nav = System();
    if (!nav || !nav->crowd() || !nav->mesh() || crowdIndex_ < 0) return;
    dtCrowdAgent* ag = nav->crowd()->getEditableAgent(crowdIndex_);
    Vector3 target = p - Vector3::up() * baseOffset;
    ag->corridor.movePosition(&target.x, nav->mesh()->query(), &nav->mesh()->filter());
    const float* at = ag->corridor.getPos();
    ag->npos[0] = at[0];
    ag->npos[1] = at[1];
    ag->npos[2] = at[2];
}
