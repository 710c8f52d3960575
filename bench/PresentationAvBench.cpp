// Particles, animation and sound costs. Run:
//   benchmarks --benchmark_filter='Particles|Animator|Synth|AudioPlay' --benchmark_repetitions=5
// Budgets (medians): 20,000 live particles step and gather their quads in at most 2 ms a frame;
// 2,000 animated characters pose in at most 2 ms a frame; an effect template spawns in at most 50 us.
#include <benchmark/benchmark.h>

#include "Platform/Animation/Animator.h"
#include "Platform/Animation/Animators.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"
#include "Platform/Particles/ParticleSystem.h"
#include "Platform/Particles/ParticleSystems.h"
#include "Synth.h"

namespace {

// 200 looping systems of 100 particles each, kept full.
void BM_ParticlesStep(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    EngineModules::InstallAll(world);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 200; ++i) {
        GameObject& g = GameObject::Create("fx");
        g.transform().SetPosition({float(i % 20), 0, float(i / 20)});
        auto& p = g.AddComponent<ParticleSystem>();
        p.maxParticles = 100;
        p.looping = true;
        p.rateOverTime = 200;
        p.lifetime = {0.8f, 1.2f};
        p.gravity = 0.5f;
        p.sizeOverLife = {0.5f, 1, 0};
        p.colorOverLife = {Color::white(), Color(1, 1, 1, 0)};
        p.Play();
        systems.push_back(&p);
    }
    for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
    std::vector<Billboard> quads;
    quads.reserve(20000);
    auto* module = ParticleSystems::Of(world);
    for (auto _ : state) {
        module->AfterRoutines(1.0f / 60);
        quads.clear();
        for (ParticleSystem* p : systems) p->CollectBillboards(quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["particles"] = double(quads.size());
    Log::SetConsole(true);
}
BENCHMARK(BM_ParticlesStep)->Unit(benchmark::kMicrosecond);

// Spawning the zombie-death effect (three systems) from its template, as the game does on every kill.
void BM_ParticlesSpawnEffect(benchmark::State& state) {
    Log::SetConsole(false);
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    World world;
    EngineModules::InstallAll(world);
    GameObject* fx = Resources::Load<GameObject>("FX/Corpse_dead");
    if (!fx) {
        state.SkipWithError("no FX/Corpse_dead");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        GameObject& g = Instantiate(*fx, Vector3(0, 0, 0), Quaternion::identity());
        benchmark::DoNotOptimize(&g);
        if (++n % 100 == 0) world.Frame(1.0 / 60);  // lets finished effects go
        Destroy(g);
    }
    Log::SetConsole(true);
}
BENCHMARK(BM_ParticlesSpawnEffect)->Unit(benchmark::kMicrosecond);

// 2,000 characters of six parts, half running, some cowering, attacks going off.
void BM_AnimatorPose(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    EngineModules::InstallAll(world);
    std::vector<Animator*> animators;
    for (int i = 0; i < 2000; ++i) {
        GameObject& root = GameObject::Create("Characters");
        Transform& body = GameObject::Create("Body", &root.transform()).transform();
        for (const char* n : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) GameObject::Create(n, &body);
        auto& a = root.AddComponent<Animator>();
        if (i % 2) a.SetBool("run", true);
        if (i % 7 == 0) a.SetInteger("afraid", 1 + i % 3);
        animators.push_back(&a);
    }
    world.Frame(1.0 / 60);
    auto* module = Animators::Of(world);
    int frame = 0;
    for (auto _ : state) {
        animators[size_t(frame++ * 37) % animators.size()]->SetTrigger("atk");
        module->AfterRoutines(1.0f / 60);
    }
    Log::SetConsole(true);
}
BENCHMARK(BM_AnimatorPose)->Unit(benchmark::kMicrosecond);

// Every sound of the game, as the build makes them.
void BM_SynthAll(benchmark::State& state) {
    for (auto _ : state)
        for (const Sfx::Effect& e : Sfx::Catalogue()) benchmark::DoNotOptimize(e.make().samples().data());
}
BENCHMARK(BM_SynthAll)->Unit(benchmark::kMillisecond);

// Play on a source (replacing its sound), through SDL's dummy output.
void BM_AudioPlay(benchmark::State& state) {
    Log::SetConsole(false);
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    Application::SetHeadless(true);
    World world;
    auto& src = GameObject::Create("speaker").AddComponent<AudioSource>();
    src.SetClip(Resources::Load<AudioClip>("Sounds/click"));
    if (!src.clip()) {
        state.SkipWithError("no Sounds/click");
        return;
    }
    for (auto _ : state) src.Play();
    src.Stop();
    Log::SetConsole(true);
}
BENCHMARK(BM_AudioPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
