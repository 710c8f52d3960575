#include "Platform/Navigation/NavMeshAgent.h"

#include <limits>

// Placeholder until the Detour crowd lands: the interface links, agents stand still.
bool NavMeshAgent::SetDestination(Vector3) { return false; }
Vector3 NavMeshAgent::destination() const { return transform().position(); }
bool NavMeshAgent::Warp(Vector3 position) {
    transform().SetPosition(position);
    return false;
}
void NavMeshAgent::ResetPath() {}
bool NavMeshAgent::isStopped() const { return false; }
void NavMeshAgent::SetIsStopped(bool) {}
Vector3 NavMeshAgent::velocity() const { return {}; }
void NavMeshAgent::SetVelocity(Vector3) {}
Vector3 NavMeshAgent::desiredVelocity() const { return {}; }
bool NavMeshAgent::isOnNavMesh() const { return false; }
bool NavMeshAgent::hasPath() const { return false; }
bool NavMeshAgent::pathPending() const { return false; }
float NavMeshAgent::remainingDistance() const { return std::numeric_limits<float>::infinity(); }
bool NavMeshAgent::isOnOffMeshLink() const { return false; }
NavMeshAgent::OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const { return {}; }
void NavMeshAgent::CompleteOffMeshLink() {}
Vector3 NavMeshAgent::nextPosition() const { return transform().position(); }
void NavMeshAgent::SetNextPosition(Vector3) {}
