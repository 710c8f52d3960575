#include <benchmark/benchmark.h>

#include <cmath>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"

namespace {

// Counts what it hears, as game behaviours on zombies and zones do.
class Listener : public Behaviour {
public:
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
    void OnCollisionStay(Collision&) override { ++events; }
};

// A kinematic trigger body circling its start point by requested moves, one per physics step.
class Circler : public Behaviour {
public:
    Rigidbody* body = nullptr;
    Vector3 centre;
    float phase = 0, radius = 1.5f, speed = 2.0f;
    void FixedUpdate() override {
        phase += speed * 0.02f;
        body->MovePosition(centre + Vector3(std::cos(phase), 0, std::sin(phase)) * radius);
    }
};

// 500 moving kinematic trigger bodies and 50 dynamic boxes on the ground of a 40 × 40 block, every one
// of them listening: one frame runs exactly one physics step with its event diffing and callbacks.
void BM_PhysicsStep(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    EngineModules::InstallAll(world);
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {60, 1, 60};
    int listeners = 0;
    for (int i = 0; i < 500; ++i) {
        GameObject& g = GameObject::Create("Trigger" + std::to_string(i));
        Vector3 at(float(i % 25) * 1.6f - 20, 0.5f, float(i / 25) * 2.0f - 20);
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {0.8f, 1, 0.8f};
        auto& rb = g.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& c = g.AddComponent<Circler>();
        c.body = &rb;
        c.centre = at;
        c.phase = float(i) * 0.37f;
        g.AddComponent<Listener>();
        ++listeners;
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& g = GameObject::Create("Crate" + std::to_string(i));
        g.transform().SetPosition({float(i % 10) * 4 - 18, 0.5f, float(i / 10) * 8 - 18});
        g.AddComponent<BoxCollider>();
        g.AddComponent<Rigidbody>();
        g.AddComponent<Listener>();
        ++listeners;
    }
    // Settle: bodies built, crates resting, pairs found.
    for (int i = 0; i < 50; ++i) world.Frame(0.02);
    for (auto _ : state) world.Frame(0.02);
    state.counters["listeners"] = listeners;
    Log::SetConsole(true);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
