#pragma once
// An agent walking the scene's navigation mesh (one Detour crowd per scene). The agent moves its
// object's transform and turns it towards its velocity; the body sits baseOffset above the surface.
#include <cstdint>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"
#include "Platform/Physics/Collider.h"

class NavMeshAgent : public Behaviour, public ColliderMover {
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

    // Engine side: joins the scene's crowd when enabled (snapping onto the mesh below or around it),
    // leaves it when disabled.
    void OnEnable() override;
    void OnDisable() override;
    bool movesColliders() const override { return isActiveAndEnabled(); }

    static void Reflect(Fields<NavMeshAgent>& f) {
        f("speed", &NavMeshAgent::speed)("acceleration", &NavMeshAgent::acceleration)(
            "angularSpeed", &NavMeshAgent::angularSpeed)("stoppingDistance", &NavMeshAgent::stoppingDistance)(
            "radius", &NavMeshAgent::radius)("height", &NavMeshAgent::height)(
            "baseOffset", &NavMeshAgent::baseOffset)("autoTraverseOffMeshLink",
                                                     &NavMeshAgent::autoTraverseOffMeshLink)(
            "updatePosition", &NavMeshAgent::updatePosition)("updateRotation", &NavMeshAgent::updateRotation);
    }

private:
    friend class NavigationSystem;
    enum class LinkPhase : uint8_t {
        None,
        Auto,     // the crowd carries it
        Held,     // waits at the link for CompleteOffMeshLink
        Landing,  // completed while the crowd still finishes the link; stays at the end meanwhile
    };
    int crowdIndex_ = -1;    // in the scene's crowd; -1 when not on the mesh
    bool reported_ = false;  // the reason it is off the mesh has been logged
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;   // came within the stopping distance; waits there
    bool asleep_ = false;    // at rest and left out of the crowd's update
    bool touched_ = false;   // a walker came within touch while it slept: it wakes for the next update
    bool coasting_ = false;  // far from the focus and not its turn: keeps its velocity through this update
    bool pressed_ = false;   // hemmed in by its neighbours at its last steering
    Vector3 destination_;
    Vector3 written_;  // where the agent put its transform last
    Vector3 asked_;    // the surface point plus offset it asked for then
    bool hasWritten_ = false;
    LinkPhase linkPhase_ = LinkPhase::None;
    bool linkFrozen_ = false;
    OffMeshLinkData link_;
    unsigned int linkRef_ = 0;  // the link the path turns onto next, seen before the crowd step
    Vector3 linkCorner_;
    Vector3 beforeStep_;
    float appliedParams_[4] = {};  // radius, height, speed, acceleration as the crowd has them

    Vector3 surfacePosition() const;  // transform position less baseOffset
    void WriteTransform(Vector3 surfacePoint, float dt, Vector3 velocity);
    bool Moves(const Transform& t, Vector3 at) const;
};
