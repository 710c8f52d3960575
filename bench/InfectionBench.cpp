// A stress day of the Infection mode, headless: 150 civilians and 20 police dropped in, the player's
// zombie biting its way through them, every bitten person a new zombie that hunts the rest, police
// firing all along. Reports the median frame time over the whole day (manual time per iteration).
//
//   build/release/bench/benchmarks --benchmark_filter=Infection --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "App/Autoplay.h"
#include "HeadlessFrames.h"
#include "HeadlessRun.h"
#include "Infection/EngineParts.h"
#include "Infection/create.h"
#include "Infection/gameManage.h"
#include "Infection/people.h"
#include "Infection/playerControl.h"
#include "Infection/police.h"
#include "Infection/soundResources.h"
#include "Infection/zombie.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Data/Resources.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace {

// Stand-ins for what the level's navigation gives the walkers: persons settle on the ground at
// once, zombies walk at their target, fleeing civilians walk to their marker.
class BenchGround : public Behaviour {
public:
    void Awake() override { gameObject().AddComponent<SphereCollider>().radius = 0.4f; }
    void Update() override {
        Vector3 p = transform().position();
        if (p.y != 0) transform().SetPosition({p.x, 0, p.z});
    }
};

class BenchWalker : public Behaviour {
public:
    float speed = 3.5f;
    void Awake() override {
        auto& trigger = gameObject().AddComponent<SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.5f;
        auto& body = gameObject().AddComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
    }
    void Update() override {
        Ref<Transform> goal;
        if (auto* z = GetComponent<zombie>()) goal = z->target;
        if (!goal) return;
        Vector3 to = goal->position() - transform().position();
        to.y = 0;
        const float d = to.magnitude();
        if (d > 0.01f)
            transform().SetPosition(transform().position() +
                                    to * (std::min(d, speed * Time::deltaTime()) / d));
    }
};

class BenchFlee : public Behaviour {
public:
    void Update() override {
        auto* p = GetComponent<people>();
        if (!p || !p->fleePoint()) return;
        Vector3 to = p->fleePoint()->position() - transform().position();
        to.y = 0;
        const float d = to.magnitude();
        if (d > 0.3f)
            transform().SetPosition(transform().position() + to * (std::min(d, 3 * Time::deltaTime()) / d));
    }
};

// Steers the player's zombie at the nearest person, at the joystick's speed. (Its list keeps its room:
// the stand-in's own allocations are not the day's.)
class BenchPilot : public Behaviour {
public:
    std::vector<GameObject*> people;
    void Update() override {
        GameObject* best = nullptr;
        float bestD = std::numeric_limits<float>::infinity();
        GameObject::FindGameObjectsWithTag("people", people);
        for (GameObject* p : people) {
            const float d = (p->transform().position() - transform().position()).sqrMagnitude();
            if (d < bestD) bestD = d, best = p;
        }
        if (!best) return;
        Vector3 to = best->transform().position() - transform().position();
        to.y = 0;
        const float speed = EngineParts::MoveSpeed(GameObject::FindWithTag("Joystick"));
        if (auto* cc = GetComponent<CharacterController>(); cc && to.magnitude() > 0.01f)
            cc->Move(to.normalized() * std::min(to.magnitude(), speed * Time::deltaTime()));
    }
};

REGISTER_COMPONENT(BenchGround);
REGISTER_COMPONENT(BenchWalker);
REGISTER_COMPONENT(BenchFlee);

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The templates the day loads by path, written once into a scratch assets folder.
std::filesystem::path BenchAssets() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / "outbreak-infection-bench";
        auto res = dir / "Resources";
        const char* characters =
            R"("children": [ { "name": "Characters", "components": [ { "type": "Animator" } ] } ])";
        Write(res / "civilian.json", std::string(R"({ "name": "civilian", "tag": "people", "components": [
            { "type": "people", "runDist": 25, "runGL": 60 }, { "type": "BenchGround" }, { "type": "BenchFlee" } ], )") +
                                         characters + " }");
        Write(res / "police.json", std::string(R"({ "name": "police", "tag": "people", "components": [
            { "type": "police", "atkDist": 36, "atkCD": 1, "firePoint": "./Muzzle" }, { "type": "BenchGround" } ],
            "children": [ { "name": "Characters", "components": [ { "type": "Animator" } ] },
                          { "name": "Muzzle", "position": [0, 1, 0.6] } ] })"));
        Write(res / "zombie.json", std::string(R"({ "name": "zombie", "tag": "zombie", "components": [
            { "type": "zombie", "checkCD": 1, "distBite": 36 }, { "type": "BenchWalker" } ], )") +
                                       characters + " }");
        Write(
            res / "bullet.json",
            R"({ "name": "bullet", "components": [ { "type": "bullet", "speed": 20 }, { "type": "existTime", "eTime": 2 } ] })");
        Write(res / "peoplePoint.json", R"({ "name": "peoplePoint" })");
        for (const char* fx :
             {"Birth_fx", "FX_getCoin", "Corpse_dead", "Corpse_hit", "people_hit", "Police_fire"})
            Write(res / "FX" / (std::string(fx) + ".json"),
                  std::string(R"({ "name": ")") + fx +
                      R"(", "components": [ { "type": "existTime", "eTime": 1 } ] })");
        return dir;
    }();
    return root;
}

// The level: player, joystick, day manager and spawner, as a level scene holds them.
GameObject& BuildLevel() {
    GameObject& player = GameObject::Create("Player");
    player.SetTag("Player");
    GameObject::Create("Characters", &player.transform()).AddComponent<Animator>();
    GameObject::Create("jiantou", &player.transform());
    player.AddComponent<CharacterController>();
    auto& bite = player.AddComponent<SphereCollider>();
    bite.isTrigger = true;
    bite.radius = 0.6f;
    player.AddComponent<playerControl>();
    player.AddComponent<BenchPilot>();

    GameObject& stick = GameObject::Create("Joystick");
    stick.SetTag("Joystick");
    stick.AddComponent<VirtualJoystick>();
    EngineParts::SetMoveSpeed(&stick, 5);

    GameObject& spawn = GameObject::Create("Spawner");
    create& spawner = spawn.AddComponent<create>();
    spawner.peopleCount = {0, 150, 150, 150, 150};
    spawner.policeCount = {0, 20, 20, 20, 20};
    spawner.people = {Resources::Load<GameObject>("civilian")};

    GameObject& point = GameObject::Create("Start");
    GameObject& g = GameObject::Create("GameManage");
    g.SetTag("GameManage");
    g.SetActive(false);
    gameManage& m = g.AddComponent<gameManage>();
    g.AddComponent<soundResources>();
    m.atkCount = 1;
    m.coinGL = 30;
    m.createS = spawner;
    m.playerPoint = {point.transform()};
    GameObject& win = GameObject::Create("GameWin", &g.transform());
    win.SetActive(false);
    m.gameWinUI = win;
    g.SetActive(true);
    return win;
}

void BM_InfectionStressDay(benchmark::State& state) {
    HeadlessRun run(BenchAssets());
    double frames = 0, maxZombies = 0, dayFrames = 0, left = 0, meanMs = 0, p95Ms = 0, allocs = 0;
    for (auto _ : state) {
        Data::ForgetTemplatePlans();
        World world;
        world.skipDrawingOnlyWork = true;
        EngineModules::InstallAll(world);
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("day", 1);
        PlayerPrefs::SetInt("life", 1000000);  // the police cannot end this day
        Random::InitState(11);
        Time::SetTimeScale(1);
        Ref<GameObject> win = BuildLevel();
        std::vector<double> times;
        times.reserve(7200);
        std::vector<GameObject*> zombies;
        zombies.reserve(1024);
        uint64_t allocsFrom = 0, steadyFrames = 0;
        // The whole day: population, the hunt, up to the win (at most two minutes of game time).
        for (int i = 0; i < 7200 && !(win && win->activeSelf()); ++i) {
            // From the fourth second on: the population is in and the hunt runs.
            if (i == 240) allocsFrom = AllocationCounter::Count();
            const auto t0 = std::chrono::steady_clock::now();
            world.Frame(1.0 / 60);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            steadyFrames += i >= 240;
            if (i % 60 == 0) {
                GameObject::FindGameObjectsWithTag("zombie", zombies);
                maxZombies = std::max(maxZombies, double(zombies.size()));
            }
        }
        allocs = steadyFrames ? double(AllocationCounter::Count() - allocsFrom) / double(steadyFrames) : 0;
        dayFrames = double(times.size());
        if (auto* manager = GameObject::FindWithTag("GameManage")->GetComponent<gameManage>())
            left = manager->peopleLeft();
        frames += dayFrames;
        double sum = 0;
        for (double t : times) sum += t;
        meanMs = 1000 * sum / double(times.size());
        std::sort(times.begin(), times.end());
        p95Ms = 1000 * times[times.size() * 95 / 100];
        state.SetIterationTime(times[times.size() / 2]);
        world.DestroyAll(false);
    }
    state.counters["day_frames"] = dayFrames;
    state.counters["zombies_peak"] = maxZombies;
    state.counters["people_left"] = left;
    state.counters["frame_mean_ms"] = meanMs;
    state.counters["frame_p95_ms"] = p95Ms;
    state.counters["allocs_per_frame"] = allocs;
}
BENCHMARK(BM_InfectionStressDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// What a timed day of game0 reports: the median frame, the allocations per timed frame and the
// characters on the level at the end.
struct DayTimes {
    double median = 0, allocs = 0, characters = 0, sleeping = 0;
};

// Day after day of game0 with its real scene and templates, headless, one an iteration: the store
// cleared and given what `save` writes, the scene loaded and changed by `prepare` (a problem it returns
// skips the run), `warmUp` frames played, then 600 timed.
DayTimes TimeGame0Days(benchmark::State& state, const std::function<void()>& save, int warmUp,
                       const std::function<const char*()>& prepare = {}) {
    DayTimes out;
    for (auto _ : state) {
        PlayerPrefs::DeleteAll();
        if (save) save();
        Random::InitState(11);
        World world;
        world.skipDrawingOnlyWork = true;
        EngineModules::InstallAll(world);
        Time::SetTimeScale(1);
        const char* problem = SceneManager::LoadNow(world, "game0") ? nullptr : "game0 does not load";
        if (!problem && prepare) problem = prepare();
        if (problem) {
            state.SkipWithError(problem);
            break;
        }
        for (int i = 0; i < warmUp; ++i) world.Frame(1.0 / 60);
        const HeadlessFrames frames = HeadlessFrames::Time(world, 600);
        out.allocs = frames.allocsPerFrame;
        out.characters = double(GameObject::FindGameObjectsWithTag("people").size() +
                                GameObject::FindGameObjectsWithTag("zombie").size());
        if (auto* nav = NavigationSystem::Of(world)) out.sleeping = nav->sleepingCount();
        out.median = frames.median();
        state.SetIterationTime(out.median);
        world.DestroyAll(false);
    }
    return out;
}

// A normal day of level game0 with its real scene and templates, headless on one core, with and without
// the bot playing (Arg 1 / 0): the first four seconds played, then 600 frames timed. Budgets: 300× real
// time or more (a frame at most 0.056 ms); allocations per steady frame 0 without the bot, at most 2 with.
//   taskset -c 2 build/release/bench/benchmarks --benchmark_filter=InfectionLevelDay
//   --benchmark_repetitions=5
void BM_InfectionLevelDay(benchmark::State& state) {
    HeadlessRun run(OUTBREAK_SOURCE_ASSETS);
    Autoplay::Enable(state.range(0) != 0);
    const DayTimes day = TimeGame0Days(state, {}, 240);
    Autoplay::Enable(false);
    state.counters["frame_ms"] = day.median * 1e3;
    state.counters["x_real_time"] = day.median > 0 ? (1.0 / 60) / day.median : 0;
    state.counters["allocs_per_frame"] = day.allocs;
    state.counters["characters"] = day.characters;
}
BENCHMARK(BM_InfectionLevelDay)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Cost against the crowd: day 1 of game0 headless with its spawner's tables set to N characters (one in
// eleven an officer, health the police cannot use up), timed for 600 frames once all are in.
// Budgets: each doubling at most 2.2× dearer, 440 characters at most 1 ms per frame.
//   taskset -c 2 build/release/bench/benchmarks --benchmark_filter=InfectionCrowdScaling
//   --benchmark_repetitions=5
void BM_InfectionCrowdScaling(benchmark::State& state) {
    HeadlessRun run(OUTBREAK_SOURCE_ASSETS);
    const int n = int(state.range(0));
    const int police = n / 11;
    const auto save = [] {
        PlayerPrefs::SetInt("day", 1);
        PlayerPrefs::SetInt("life", 1000000);
    };
    // The spawner places one character every 0.05 s: timed once they are all in.
    const DayTimes day = TimeGame0Days(state, save, std::max(240, 3 * n + 120), [&]() -> const char* {
        GameObject* g = GameObject::Find("Spawner");
        create* spawner = g ? g->GetComponent<create>() : nullptr;
        if (!spawner) return "game0 has no spawner";
        spawner->peopleCount.assign(std::max<size_t>(spawner->peopleCount.size(), 5), n - police);
        spawner->policeCount.assign(std::max<size_t>(spawner->policeCount.size(), 5), police);
        return nullptr;
    });
    state.counters["frame_ms"] = day.median * 1e3;
    state.counters["characters"] = day.characters;
    state.counters["sleeping"] = day.sleeping;
}
BENCHMARK(BM_InfectionCrowdScaling)
    ->Arg(55)
    ->Arg(110)
    ->Arg(220)
    ->Arg(440)
    ->Arg(880)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A day's reload on level game0 with its real scene and templates, headless: the scene loaded again
// (as a won day loads it) up to the end of its first frame. The first load builds the navigation mesh;
// the reloads find the same level and keep it. Budget: 20 ms.
//   taskset -c 2 build/release/bench/benchmarks --benchmark_filter=InfectionDayReload
//   --benchmark_repetitions=5
void BM_InfectionDayReload(benchmark::State& state) {
    HeadlessRun run(OUTBREAK_SOURCE_ASSETS);
    PlayerPrefs::DeleteAll();
    Random::InitState(11);
    {
        World world;
        world.skipDrawingOnlyWork = true;
        EngineModules::InstallAll(world);
        Time::SetTimeScale(1);
        if (!SceneManager::LoadNow(world, "game0")) {
            state.SkipWithError("game0 does not load");
        } else {
            for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
            for (auto _ : state) {
                SceneManager::LoadNow(world, "game0");
                world.Frame(1.0 / 60);
                state.PauseTiming();
                for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
                state.ResumeTiming();
            }
            if (auto* nav = NavigationSystem::Of(world)) state.counters["mesh_builds"] = nav->buildCount();
        }
        world.DestroyAll(false);
    }
}
BENCHMARK(BM_InfectionDayReload)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
