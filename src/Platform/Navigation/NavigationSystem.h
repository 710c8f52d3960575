#pragma once
// The world's navigation: the mesh of the running scene (built when the scene has loaded, from the
// objects marked NavMeshStatic, the scene's NavMeshSettings and its OffMeshLinks) and one Detour crowd
// that moves every enabled NavMeshAgent in step 7 of the frame, by the frame's deltaTime.
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/World.h"
#include "Platform/Navigation/NavMesh.h"

class NavMeshAgent;
class dtCrowd;
struct dtCrowdAgent;

class NavigationSystem : public Subsystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    static NavigationSystem* Of(const World& world) { return world.GetSubsystem<NavigationSystem>(); }
    static NavigationSystem* Current();

    void SceneUnloading() override;
    void SceneLoaded() override;
    void AfterRoutines(float dt) override;

    // Builds the mesh from the world's objects now (the scene-load hook calls it); agents that are
    // enabled join the new crowd where they stand. False, with an error line, when no mesh comes out.
    bool Rebuild();
    void Clear();
    // Meshes built from scene objects since this system was made (a mesh taken back is not built).
    int buildCount() const { return buildCount_; }

    const NavMesh* mesh() const { return mesh_.get(); }
    // The walkable surface as a triangle list, for the debug view; empty without a mesh.
    std::vector<Vector3> DebugTriangles() const;
    size_t agentCount() const { return agents_.size(); }

    // How far from an agent's position the mesh is searched when it is placed.
    static constexpr float kPlaceVertical = 5.0f;
    static constexpr float kPlaceHorizontal = 3.0f;

    // Bookkeeping, called by the agents.
    void Enabled(NavMeshAgent& agent);
    void Disabled(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, Vector3 surfacePoint, bool keepDestination);
    bool RequestDestination(NavMeshAgent& agent);
    dtCrowd* crowd() const { return crowd_; }

    // How much steering the crowd spends; the defaults steer every agent fully every update.
    struct CrowdTuning {
        // An agent at rest with nowhere to go, that nobody pushes any more, is left out of the crowd's
        // update (the others still see it and steer round it) until it is asked to move, an agent on its
        // way somewhere comes within half a body of touching it in its way, or one walking or pushed
        // along touches it.
        bool restingAgentsSleep = false;
        // An agent walking a path farther than this from the focus (along the ground) steers only every
        // farSteerInterval-th update, taking its turn by its place in the crowd; in between it keeps to
        // the velocity chosen then, within its acceleration, along the mesh. 0, or no focus, steers every
        // agent every update.
        float farFromFocus = 0;
        int farSteerInterval = 1;
        // Likewise an agent walking a path hemmed in at its last steering (as many neighbours within its
        // reach as the crowd looks at, six) steers every pressedSteerInterval-th update; one both hemmed in
        // and far steers on every (farSteerInterval x pressedSteerInterval)-th.
        int pressedSteerInterval = 1;
    };
    void SetTuning(const CrowdTuning& tuning) { tuning_ = tuning; }
    const CrowdTuning& tuning() const { return tuning_; }
    // What the player looks at, for farFromFocus; none (or gone) turns it off. A scene unloading clears it.
    void SetFocus(Ref<Transform> focus) { focus_ = focus; }
    const Ref<Transform>& focus() const { return focus_; }
    // Agents left out of the last crowd update as resting.
    int sleepingCount() const { return sleeping_; }
    // Agents that kept their velocity through the last crowd update instead of steering.
    int coastingCount() const { return coasting_; }

private:
    bool Attach(NavMeshAgent& agent, bool report);
    void Detach(NavMeshAgent& agent);
    bool GrowCrowd();
    void ResolvePending();
    void BeforeCrowd(NavMeshAgent& agent, float dt);
    void AfterCrowd(NavMeshAgent& agent, float dt);
    bool Resting(const NavMeshAgent& agent, const dtCrowdAgent& crowdAgent, bool unmoved) const;
    void Settle(NavMeshAgent& agent, bool unmoved);
    void Wake(NavMeshAgent& agent);
    void WakeTouched(NavMeshAgent& agent, float dt);
    bool Coasts(const NavMeshAgent& agent, const dtCrowdAgent& crowdAgent, bool fresh) const;
    void Coast(NavMeshAgent& agent, float dt);

    std::unique_ptr<NavMesh> mesh_;
    // The last mesh built and what it was built from: a scene loaded again unchanged (a day's
    // reload) takes it back instead of building the same mesh anew.
    struct Kept {
        NavInputGeometry geometry;
        NavBuildSettings settings;
        std::vector<NavLinkInput> links;
        std::vector<std::string> errors;
        std::unique_ptr<NavMesh> mesh;
    };
    Kept kept_;
    bool keptValid_ = false;
    dtCrowd* crowd_ = nullptr;
    int crowdCapacity_ = 0;
    int buildCount_ = 0;
    CrowdTuning tuning_;
    int sleeping_ = 0;
    Ref<Transform> focus_;
    // Where the focus stood for this update; the crowd updates counted, for the far agents' turns.
    bool farApart_ = false;
    Vector3 focusAt_;
    unsigned updates_ = 0;
    int coasting_ = 0;
    std::vector<NavMeshAgent*> agents_;   // attached to the crowd
    std::vector<NavMeshAgent*> pending_;  // enabled, waiting for a mesh or a place on it
};
