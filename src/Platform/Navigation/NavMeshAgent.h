#pragma once
// An agent walking the scene's navigation mesh (one Detour crowd per scene). The agent moves its
// object's transform and turns it towards its velocity; the body sits baseOffset above the surface.
#include "Platform/Core/Behaviour.h"
#include "Platform/Math/Math.h"

class NavMeshAgent : public Behaviour {
public:
    static constexpr const char* TypeName = "NavMeshAgent";

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool autoTraverseOffMeshLink = true;  // false: an AgentLinkMover (or a behaviour) carries it over links
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path and follows it; false when there is no mesh or no path.
    bool SetDestination(Vector3 target);
    Vector3 destination() const;
    // Puts the agent on the mesh point nearest to position; false when there is none.
    bool Warp(Vector3 position);
    void ResetPath();
    bool isStopped() const;
    void SetIsStopped(bool stopped);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 desiredVelocity() const;
    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    float remainingDistance() const;  // along the path; infinity when unknown

    // Off-mesh links: the agent stops at a link's start until it is carried across.
    bool isOnOffMeshLink() const;
    struct OffMeshLinkData {
        bool valid = false;
        Vector3 startPos, endPos;
    };
    OffMeshLinkData currentOffMeshLinkData() const;
    void CompleteOffMeshLink();  // puts the agent at the link's end and hands it back to the crowd
    Vector3 nextPosition() const;
    void SetNextPosition(Vector3 p);
};
