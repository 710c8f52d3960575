/*
 * Moves the object along an arc when its agent reaches an off-mesh link. Update notes the start
 * and end once, advances elapsed_ each frame, and Finish sets the object on the end and completes
 * the link. The agent is looked up on each call, so it may come and go.
 */
#include "Platform/Navigation/AgentLinkMover.h"

#include <cmath>

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"

REGISTER_COMPONENT(AgentLinkMover);

NavMeshAgent* AgentLinkMover::agent() const { return GetComponent<NavMeshAgent>(); }

void AgentLinkMover::OnEnable() {
    if (NavMeshAgent* a = agent()) a->autoTraverseOffMeshLink = false;
}

void AgentLinkMover::OnDisable() {
    NavMeshAgent* a = agent();
    if (!a) return;
    if (hopping_)
        Finish(*a);
    else if (a->isOnOffMeshLink())
        a->CompleteOffMeshLink();  // nobody else would carry it over
    a->autoTraverseOffMeshLink = true;
}

void AgentLinkMover::Update() {
    NavMeshAgent* a = agent();
    if (!a) return;
    a->autoTraverseOffMeshLink = false;  // the agent may have been added after this component
    if (!hopping_) {
        if (!a->isOnOffMeshLink()) return;
        NavMeshAgent::OffMeshLinkData link = a->currentOffMeshLinkData();
        if (!link.valid) return;
        hopping_ = true;
        elapsed_ = 0;
        // Starts from where the object stands, not from the link's own start, so it does not jump.
        from_ = transform().position();
        to_ = link.endPos + Vector3::up() * a->baseOffset;
    }
    elapsed_ += Time::deltaTime();
    float duration = std::isfinite(hopDuration) ? hopDuration : 0.0f;
    // A zero, negative or non-finite duration ends the hop in the frame it began.
    float t = duration > 0 ? elapsed_ / duration : 1.0f;
    if (t >= 1.0f) {
        Finish(*a);
        return;
    }
    // A parabola over the straight line: 0 at both ends, hopHeight half-way.
    float lift = std::isfinite(hopHeight) ? hopHeight * 4.0f * t * (1.0f - t) : 0.0f;
    transform().SetPosition(Vector3::Lerp(from_, to_, t) + Vector3::up() * lift);
}

void AgentLinkMover::Finish(NavMeshAgent& a) {
    hopping_ = false;
    // The exact end is set before the agent is told that the link is done.
    transform().SetPosition(to_);
    a.CompleteOffMeshLink();
}
