// The Rescue campaign's frame costs on the real scenes and templates.
//
// Headless (one core is enough; pin it):
//   taskset -c 2 build/release/bench/benchmarks --benchmark_filter=DefenceHeavyWave --benchmark_repetitions=5
// Budget (medians): 0.3 ms per frame and no heap allocation per frame.
//
// The heavy wave's steady state: the Defence scene from a save with every hero unlocked, the squad
// filled to 32 with riflemen (what rescued civilians become), unlimited ammunition and the pointer held
// on the field, so that every soldier fires without pause. The spawners are switched off; 40 zombies
// walk in a band across the far half of the field (x 46 to 70), each along its own line towards the
// squad's side, with health no bullet can use up; one that walks past the band's near edge is put back
// at its far edge, so they walk all the time but neither die nor come near the squad. The aim crosses
// the band: a bullet hits the first zombie on its way or flies its whole life. Timing starts once the
// pools have stopped growing (three seconds without a new object) and have room to spare; the
// allocation counter then counts what the frames themselves ask for. Arg 2 halves every soldier's
// time between volleys: twice the bullets in flight.
//
// "About 400 bullets in flight" with the real templates: a rifleman fires two bullets every 0.5 s that
// live 1.7 s, so 32 of them keep at most about 218 in the air, and the hits bring it down to about 165
// (Arg 1, the wave as the game plays it). Arg 2 reaches about 300 and Arg 3 (a third of the time between
// volleys) about 440, the variant that has the stated crowd of bullets.
//
// The Train stage, headless (budget: 0.1 ms per frame; allocations are counted):
//   taskset -c 2 build/release/bench/benchmarks --benchmark_filter=TrainHeadless --benchmark_repetitions=5
// The train runs down the middle lane at full speed over the full track (the road's 8 segments, laid and
// replaced as it goes; only segments whose middle lane is clear), with 20 zombies beside the lanes on
// one side, walking along their line, and 10 civilians on the other, walking after the train; one that
// falls 20 behind the train (or a civilian that comes within 8 of it) is put back 40 to 100 ahead, so
// the stage runs on with that many and nothing is hit, picked up or left behind. Timed from the fourth
// second, for ten seconds.
//
// Rendered (needs a display; run under Xvfb with llvmpipe on 2 cores):
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/bench/benchmarks --benchmark_filter=DefenceRendered --benchmark_repetitions=5
// (one command line)
// Budgets (medians): level 1 with the bot playing at 60 fps or more; the heavy wave at 30 fps or more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "App/Autoplay.h"
#include "CampaignScenes.h"
#include "HeadlessFrames.h"
#include "HeadlessRun.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "RenderedScene.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/Bullet/SoldierBulletBombs.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/PlayerControl.h"
#include "Scripts/Game/Battle/Roads.h"
#include "Scripts/Game/Battle/Soldier/SoldierAI.h"
#include "Scripts/Game/Battle/Soldier/SoldierFires.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/FireProgress.h"

namespace {

// The band the zombies walk in: one that has walked past its near edge is put back by the band's
// length, where it started across the field, and walks on.
constexpr float kBandNear = 46;
constexpr float kBandLength = 24;

class BenchZombieLoop : public Behaviour {
public:
    float startZ = 0;
    // After the zombie's own move of the frame: this request replaces it.
    void LateUpdate() override {
        const Vector3 p = transform().position();
        if (p.x >= kBandNear) return;
        if (auto* rb = GetComponent<Rigidbody>()) rb->MovePosition({p.x + kBandLength, p.y, startZ});
    }
};
REGISTER_COMPONENT(BenchZombieLoop);

// Keeps a zombie or civilian of the Train stage beside the train: back ahead of it once it falls behind
// (or, for a civilian, before the train reaches it).
class BenchTrainCompanion : public Behaviour {
public:
    float lane = 0;
    bool civilian = false;
    void LateUpdate() override {
        TrainAI* train = TrainAI::Inst.get();
        if (!train) return;
        const Vector3 t = train->transform().position();
        const Vector3 p = transform().position();
        const Vector3 d = p - t;
        const bool behind = d.z < -20;
        const bool reached = civilian && d.x * d.x + d.z * d.z < 64;
        if (!behind && !reached) return;
        const Vector3 ahead{lane, p.y, t.z + Random::Range(40.0f, 100.0f)};
        if (auto* rb = GetComponent<Rigidbody>(); rb && !civilian)
            rb->MovePosition(ahead);
        else
            transform().SetPosition(ahead);
    }
};
REGISTER_COMPONENT(BenchTrainCompanion);

constexpr int kSquad = 32;
constexpr int kZombies = 40;
constexpr int kWarmUpFrames = 240;
constexpr int kMeasuredFrames = 600;
constexpr double kFrame = 1.0 / 60.0;

int ActiveChildren(Transform* t) {
    int n = 0;
    if (t)
        for (Transform* c : t->children()) n += c->gameObject().activeSelf();
    return n;
}

int BulletsInFlight() {
    return SoldierBullets::Inst ? ActiveChildren(&SoldierBullets::Inst->transform()) : 0;
}

// After the scene's first frame: the heavy wave's set-up described in the header. Returns a problem or
// none.
const char* PrepareHeavyWave(World& world, float fireRate) {
    world.Frame(kFrame);
    PlayerControl* squad = PlayerControl::Inst.get();
    ZombieCreate* spawner = ZombieCreate::Inst.get();
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!squad || !spawner || !prefabs || !FireProgress::Inst || !Camera::main())
        return "the scene lacks a part";
    spawner->SetEnabled(false);
    if (CreatePeoples* peoples = CreatePeoples::Inst.get()) peoples->SetEnabled(false);
    while (squad->GetSoldierCount() < kSquad)
        if (squad->CreateSoldier(0) != 0) break;
    GameObject& marker = GameObject::Create("BenchZombiePlace");
    GameObject& goals = GameObject::Create("BenchZombieGoals");
    for (int i = 0; i < kZombies; ++i) {
        const float x = kBandNear + kBandLength * (float(i % 8) + Random::Range(0.1f, 0.9f)) / 8;
        const float z = -4 + 3.0f * float(i / 8) + Random::Range(-0.4f, 0.4f);
        marker.transform().SetPosition({x, 0, z});
        GameObject* zombie = spawner->CreateZombie(&marker.transform(), &prefabs->Zombies);
        ZombieAI* ai = zombie ? zombie->GetComponent<ZombieAI>() : nullptr;
        if (!ai) return "a zombie template has no ZombieAI";
        ai->Hp = 1e9f;
        // Far beyond the squad on the zombie's own line across the field.
        GameObject& goal = GameObject::Create("Goal", &goals.transform());
        goal.transform().SetPosition({-1000, 0, z});
        ai->Target = &goal.transform();
        zombie->AddComponent<BenchZombieLoop>().startZ = z;
    }
    Destroy(marker);
    FireProgress::Inst->SetInfinite(1e6f);
    // Aimed into the crowd: bullets that miss fly on to the end of their life.
    const Vector3 aim = Camera::main()->WorldToScreenPoint({42, 0, -2});
    for (Transform* t : squad->soldiers()->children())
        if (auto* ai = t->gameObject().GetComponent<SoldierAI>()) ai->FireTime /= fireRate;
    Input::SetMousePosition({aim.x, aim.y});
    Input::SetMouseButton(0, true);
    return nullptr;
}

// Spare copies in every pool the wave draws from, beyond what it has needed so far: a rare peak
// of bullets or bursts in flight grows no pool while frames are measured.
constexpr int kPoolHeadroom = 128;

void AddPoolHeadroom() {
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!prefabs) return;
    Transform* bullets = SoldierBullets::Inst ? &SoldierBullets::Inst->transform() : nullptr;
    Transform* bursts = SoldierBulletBombs::Inst ? &SoldierBulletBombs::Inst->transform() : nullptr;
    Transform* flashes = SoldierFires::Inst ? &SoldierFires::Inst->transform() : nullptr;
    for (int i = 0; i < int(prefabs->Soldiers.size()); ++i) {
        BattlePool::Preload(prefabs->Bullet(i), kPoolHeadroom, bullets);
        BattlePool::Preload(prefabs->BulletBoom(i), kPoolHeadroom, bursts);
    }
    BattlePool::Preload(prefabs->FireFx.get(), kPoolHeadroom, flashes);
}

// The first four seconds, then on until three seconds of frames made no new object (the pools have
// grown as far as this wave has needed them), then room for more.
void Settle(World& world, const std::function<void()>& frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (int round = 0, quiet = 0; round < 40 && quiet < 3; ++round) {
        const size_t before = world.objects().size();
        for (int i = 0; i < 60; ++i) frame();
        quiet = world.objects().size() == before ? quiet + 1 : 0;
    }
    AddPoolHeadroom();
    frame();
}
void Settle(World& world) {
    Settle(world, [&] { world.Frame(kFrame); });
}

struct WaveCounts {
    double soldiers = 0, zombies = 0, bullets = 0;
};

WaveCounts Counts() {
    WaveCounts c;
    if (PlayerControl* squad = PlayerControl::Inst.get()) c.soldiers = ActiveChildren(squad->soldiers());
    if (ZombieCreate* spawner = ZombieCreate::Inst.get()) c.zombies = ActiveChildren(spawner->GetZombies());
    c.bullets = BulletsInFlight();
    return c;
}

void BM_DefenceHeavyWave(benchmark::State& state) {
    HeadlessRun run(OUTBREAK_SOURCE_ASSETS);
    double median = 0, p95 = 0, allocs = 0, bullets = 0, stillRunning = 0;
    WaveCounts end;
    for (auto _ : state) {
        World world;
        world.skipDrawingOnlyWork = true;
        EngineModules::InstallAll(world);
        if (!LoadDefence(world, true)) {
            state.SkipWithError("the Defence scene does not load");
            break;
        }
        if (const char* problem = PrepareHeavyWave(world, float(state.range(0)))) {
            state.SkipWithError(problem);
            break;
        }
        Settle(world);
        double bulletSum = 0;
        const HeadlessFrames frames =
            HeadlessFrames::Time(world, kMeasuredFrames, [&] { bulletSum += BulletsInFlight(); });
        allocs = frames.allocsPerFrame;
        bullets = bulletSum / kMeasuredFrames;
        end = Counts();
        stillRunning = Time::timeScale();
        median = frames.median();
        p95 = frames.p95();
        state.SetIterationTime(median);
        world.DestroyAll(false);
        ResetCampaignStatics();
    }
    state.counters["frame_ms"] = median * 1e3;
    state.counters["frame_p95_ms"] = p95 * 1e3;
    state.counters["x_real_time"] = median > 0 ? kFrame / median : 0;
    state.counters["allocs_per_frame"] = allocs;
    state.counters["bullets"] = bullets;
    state.counters["soldiers"] = end.soldiers;
    state.counters["zombies"] = end.zombies;
    state.counters["running"] = stillRunning;
}
BENCHMARK(BM_DefenceHeavyWave)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- the Train stage ----

constexpr int kTrainZombies = 20;
constexpr int kTrainCivilians = 10;
constexpr float kSideLane = 11;  // beyond the lanes (x −9..9)

// The Train scene from a fresh save with the tips already seen, the train running; the population
// described in the header. Returns a problem or none.
const char* PrepareTrain(World& world) {
    if (const char* problem = LoadTrain(world)) return problem;
    PrefabList* prefabs = PrefabList::Inst.get();
    world.Frame(kFrame);
    ZombieCreate* zombies = ZombieCreate::Inst.get();
    CreatePeoples* peoples = CreatePeoples::Inst.get();
    TrainAI* train = TrainAI::Inst.get();
    if (!zombies || !peoples || !train || prefabs->Peoples.empty()) return "the Train scene lacks a part";
    zombies->SetEnabled(false);
    peoples->SetEnabled(false);
    const float z0 = train->transform().position().z;
    GameObject& marker = GameObject::Create("BenchPlace");
    GameObject& goals = GameObject::Create("BenchGoals");
    for (int i = 0; i < kTrainZombies; ++i) {
        const float lane = kSideLane;
        marker.transform().SetPosition({lane, 0, z0 + 20 + 4.0f * float(i)});
        GameObject* zombie = zombies->CreateZombie(&marker.transform(), &prefabs->Zombies);
        ZombieAI* ai = zombie ? zombie->GetComponent<ZombieAI>() : nullptr;
        if (!ai) return "a zombie template has no ZombieAI";
        GameObject& goal = GameObject::Create("Goal", &goals.transform());
        goal.transform().SetPosition({lane, 0, 1e5f});
        ai->Target = &goal.transform();
        zombie->AddComponent<BenchTrainCompanion>().lane = lane;
    }
    for (int i = 0; i < kTrainCivilians; ++i) {
        const float lane = -kSideLane;
        GameObject* prefab = prefabs->Peoples[size_t(i) % prefabs->Peoples.size()].get();
        if (!prefab) return "a civilian template is missing";
        GameObject& civilian =
            Instantiate(*prefab, Vector3(lane, 0, z0 + 30 + 7.0f * float(i)), Quaternion::identity());
        if (Transform* holder = peoples->transform().Find("Born"))
            civilian.transform().SetParent(holder, true);
        auto& companion = civilian.AddComponent<BenchTrainCompanion>();
        companion.lane = lane;
        companion.civilian = true;
    }
    Destroy(marker);
    return nullptr;
}

int Tagged(const char* tag) { return int(GameObject::FindGameObjectsWithTag(tag).size()); }

void BM_TrainHeadless(benchmark::State& state) {
    HeadlessRun run(OUTBREAK_SOURCE_ASSETS);
    double median = 0, p95 = 0, allocs = 0, segments = 0, zombies = 0, civilians = 0, running = 0;
    for (auto _ : state) {
        World world;
        world.skipDrawingOnlyWork = true;
        EngineModules::InstallAll(world);
        if (const char* problem = PrepareTrain(world)) {
            state.SkipWithError(problem);
            break;
        }
        for (int i = 0; i < kWarmUpFrames; ++i) world.Frame(kFrame);
        const HeadlessFrames frames = HeadlessFrames::Time(world, kMeasuredFrames);
        allocs = frames.allocsPerFrame;
        segments = Roads::Inst ? double(Roads::Inst->transform().childCount()) : 0;
        zombies = Tagged("Zombie");
        civilians = Tagged("People");
        running = Time::timeScale();
        median = frames.median();
        p95 = frames.p95();
        state.SetIterationTime(median);
        Input::Reset();
        world.DestroyAll(false);
        ResetCampaignStatics();
    }
    state.counters["frame_ms"] = median * 1e3;
    state.counters["frame_p95_ms"] = p95 * 1e3;
    state.counters["allocs_per_frame"] = allocs;
    state.counters["segments"] = segments;
    state.counters["zombies"] = zombies;
    state.counters["civilians"] = civilians;
    state.counters["running"] = running;
}
BENCHMARK(BM_TrainHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- rendered ----
// The 3D pass at the automatic render scale, settled before timing (counter renderScale);
// OUTBREAK_RENDER_SCALE=1 in the environment times it at the window's full size.

void RunRendered(benchmark::State& state, bool heavy) {
    Autoplay::Enable(!heavy);
    RenderedScene scene{
        .load = [heavy](World& world) -> const char* {
            if (!LoadDefence(world, heavy)) return "the Defence scene does not load";
            return heavy ? PrepareHeavyWave(world, 1) : nullptr;
        },
        // Level 1: the first zombies are on the field by then.
        .warmUpFrames = 480,
        .counters =
            [](benchmark::State& s) {
                const WaveCounts c = Counts();
                s.counters["triangles"] = RenderSystem::stats().triangles;
                s.counters["soldiers"] = c.soldiers;
                s.counters["zombies"] = c.zombies;
                s.counters["bullets"] = c.bullets;
            },
        .done = ResetCampaignStatics,
    };
    if (heavy) scene.warmUp = [](World& world, const std::function<void()>& frame) { Settle(world, frame); };
    RunRenderedScene(state, scene);
    Autoplay::Enable(false);
    PlayerPrefs::DeleteAll();
}

// Level 1 from a fresh save, the bot aiming and buying; timed from the eighth second.
void BM_DefenceRenderedLevel1(benchmark::State& state) { RunRendered(state, false); }
BENCHMARK(BM_DefenceRenderedLevel1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

void BM_DefenceRenderedHeavyWave(benchmark::State& state) { RunRendered(state, true); }
BENCHMARK(BM_DefenceRenderedHeavyWave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
