/*
 * Steers a walker through its navigation agent and lifts it for jumps. JumpOverFence changes
 * base_height frame by frame, and Update adds that to the offset Start took from the agent, so a
 * jump shows as a raised baseOffset.
 */
#include "Infection/ControllerPetZoo.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Math/Math.h"
#include "Platform/Navigation/AgentLinkMover.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Physics/Physics.h"

REGISTER_COMPONENT(ControllerPetZoo);

void ControllerPetZoo::OnEnable() { transform_cached = &transform(); }

void ControllerPetZoo::Start() {
    if (!agent_link_mover) agent_link_mover = GetComponent<AgentLinkMover>();
    base_height = 0;
    states = {};
    if (!agent) {
        Log::Error("agent");  // a template without its navigation agent: the walker stands
        return;
    }
    base_offset = agent->baseOffset;
}

void ControllerPetZoo::Update() {
    jump_cooldown -= Time::deltaTime();
    if (!agent) return;
    Vector3 v = agent->velocity();
    speed = Vector3(v.x, 0, v.z);
    agent->baseOffset = base_offset + base_height;
}

void ControllerPetZoo::SetDestination(Vector3 pos) {
    if (agent) agent->SetDestination(pos);
}

std::string ControllerPetZoo::GetCurrentState() { return current_state; }

Routine ControllerPetZoo::JumpOverFence(float p) {
    jump_cooldown = 1;
    // Must start above 0, or the loop would end before its first step.
    base_height = 0.1f;
    while (base_height > 0) {
        const float g = Physics::gravity().y;
        const float dt = Time::deltaTime();
        // Slows the rise only, as a negative p clamps the share to 0. With p = 5 and a frame of
        // 0.1 s the share is 0.1 and p falls to 4.5.
        p = p + (0 - p) * Mathf::Clamp01(p * 0.2f * dt);
        p = p + g * gravity_multiplier * dt;
        base_height = base_height + p * dt;
        base_height = base_height + g * gravity_multiplier * dt;
        co_await NextFrame();
    }
    // The last step can overshoot below 0; this restores the agent's exact offset.
    base_height = 0;
}
