#pragma once
// Carries the NavMeshAgent on its object across off-mesh links (a short hop), then hands it back to
// the crowd.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class NavMeshAgent;

class AgentLinkMover : public Behaviour {
public:
    static constexpr const char* TypeName = "AgentLinkMover";

    float hopDuration = 0.5f;  // seconds across a link
    float hopHeight = 0.8f;    // peak of the arc above the straight line

    // Takes the link crossing over from the agent while enabled (its autoTraverseOffMeshLink goes off);
    // disabled mid-hop, it sets the agent down at the link's end.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool hopping() const { return hopping_; }

    static void Reflect(Fields<AgentLinkMover>& f) {
        f("hopDuration", &AgentLinkMover::hopDuration)("hopHeight", &AgentLinkMover::hopHeight);
    }

private:
    NavMeshAgent* agent() const;
    void Finish(NavMeshAgent& agent);
    bool hopping_ = false;
    float elapsed_ = 0;
    Vector3 from_, to_;
};
