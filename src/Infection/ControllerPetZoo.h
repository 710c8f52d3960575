#pragma once
// The walkers' movement adapter: civilians and zombies ask it for destinations, it owns the agent's
// base offset (so a jump can lift the body off the walkable surface) and records the agent's
// horizontal velocity. Built to be specialised: the hooks, the jump and the state query are virtual.
#include <string>
#include <unordered_map>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"
#include "Platform/Navigation/AgentLinkMover.h"
#include "Platform/Navigation/NavMeshAgent.h"

class ControllerPetZoo : public Behaviour {
public:
    Ref<NavMeshAgent> agent;
    float jump_power = 20;  // kept for data; the jump takes its strength as a parameter
    float gravity_multiplier = 1;
    Ref<Transform> transform_cached;

    // The engine's hooks are virtual already: a derived controller overrides them directly.
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void SetDestination(Vector3 pos);
    virtual std::string GetCurrentState();

    static void Reflect(Fields<ControllerPetZoo>& f) {
        f("agent", &ControllerPetZoo::agent)("jump_power", &ControllerPetZoo::jump_power);
        f("gravity_multiplier", &ControllerPetZoo::gravity_multiplier);
        f.Method("GetCurrentState", &ControllerPetZoo::GetCurrentState);
    }

protected:
    virtual Routine JumpOverFence(float jump_power);

    Ref<AgentLinkMover> agent_link_mover;
    float base_height = 0;
    float base_offset = 0;
    float jump_cooldown = 0;
    std::string current_state;
    std::unordered_map<int, std::string> states;

private:
    Vector3 speed;
};
