#pragma once
// Carries the NavMeshAgent on its object across off-mesh links (a short hop), then hands it back to
// the crowd.
#include "Platform/Core/Behaviour.h"

class NavMeshAgent;

class AgentLinkMover : public Behaviour {
public:
    static constexpr const char* TypeName = "AgentLinkMover";

    float hopDuration = 0.5f;  // seconds across a link
    float hopHeight = 0.8f;    // peak of the arc above the straight line
};
