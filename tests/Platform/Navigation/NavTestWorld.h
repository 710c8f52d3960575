#pragma once
// A test world with the engine modules, builders for navigation-static boxes and agents, and a way to
// build the mesh as a finished scene load would.
#include <string>

#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSettings.h"
#include "Platform/Navigation/NavMeshStatic.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Navigation/OffMeshLink.h"
#include "Platform/Physics/PhysicsTestWorld.h"

class NavTestWorld : public PhysicsTestWorld {
public:
    NavTestWorld() : PhysicsTestWorld(1.0 / 60.0) {}
    NavigationSystem& nav() { return *NavigationSystem::Of(*this); }
    // What the scene manager does once a scene's objects are awake.
    void FinishLoad() { NotifySceneLoaded(); }
    // What it does before the old scene's objects go.
    void StartUnload() { NotifySceneUnloading(); }
    // Steps until done() or the frame budget runs out; the frames taken.
    template <class F>
    int StepUntil(F&& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            Step();
        }
        return maxFrames;
    }
};

// A navigation-static box resting with its bottom at y = base.
inline GameObject& NavBox(const std::string& name, Vector3 center, Vector3 size,
                          NavMeshArea area = NavMeshArea::Walkable) {
    GameObject& g = StaticBox(name, center, size);
    g.AddComponent<NavMeshStatic>().area = area;
    return g;
}

// Ground whose top face is y = 0.
inline GameObject& NavGround(float width = 20, float depth = 20, Vector3 center = {}) {
    return NavBox("Ground", center + Vector3(0, -0.5f, 0), {width, 1, depth});
}

inline NavMeshAgent& Agent(Vector3 at, const std::string& name = "Walker") {
    GameObject& g = At(name, at);
    return g.AddComponent<NavMeshAgent>();
}
