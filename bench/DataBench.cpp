// Scene loading and cloning costs. Run: benchmarks --benchmark_filter=Data --benchmark_repetitions=5
// Budgets (medians): a scene of 2,000 objects with 4 components each loads in at most 50 ms;
// Instantiate of a 20-object template takes at most 20 us.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"

namespace {

// Stand-ins for typical game behaviours: a few numbers, a vector, a reference.
class BenchMover : public Behaviour {
public:
    float speed = 1, turn = 90;
    Vector3 goal;
    // These names are the keys that SceneText() writes, so a renamed field must change in both
    // places. The text gives no "turn".
    static void Reflect(Fields<BenchMover>& f) {
        f("speed", &BenchMover::speed)("turn", &BenchMover::turn)("goal", &BenchMover::goal);
    }
};
class BenchHealth : public Behaviour {
public:
    int hp = 100, armour = 0;
    std::string label = "unit";
    // Gives waking up a little work that depends on loaded data: with hp 57 the integer division
    // makes armour 5.
    void Awake() override { armour = hp / 10; }
    static void Reflect(Fields<BenchHealth>& f) {
        f("hp", &BenchHealth::hp)("armour", &BenchHealth::armour)("label", &BenchHealth::label);
    }
};
class BenchLink : public Behaviour {
public:
    // In the scene text this is a path to another object and "other" is "."; in the template it is
    // set directly to a limb's transform.
    Ref<Transform> target;
    Ref<GameObject> other;
    static void Reflect(Fields<BenchLink>& f) { f("target", &BenchLink::target)("other", &BenchLink::other); }
};
class BenchTable : public Behaviour {
public:
    std::vector<int> counts;
    bool on = true;
    static void Reflect(Fields<BenchTable>& f) { f("counts", &BenchTable::counts)("on", &BenchTable::on); }
};

}  // namespace

// The scene text picks components by these type names in its "type" keys.
REGISTER_COMPONENT(BenchMover);
REGISTER_COMPONENT(BenchHealth);
REGISTER_COMPONENT(BenchLink);
REGISTER_COMPONENT(BenchTable);

namespace {

// Builds a JSON scene in which objects stand in rows of 50. For i = 57 of 2000 the position is [7,
// 0, 1], the rotation 57 degrees, hp 50 + 7 = 57 and the target /unit58. The modulo closes the
// ring: the last object, unit1999, points at unit0. Many links therefore name an object that
// appears later in the text.
std::string SceneText(int objects) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        s += fmt::format(
            R"({}{{"name": "unit{}", "tag": "Unit", "position": [{}, 0, {}], "rotation": [0, {}, 0], "components": [
  {{"type": "BenchMover", "speed": 2.5, "goal": [1, 2, 3]}},
  {{"type": "BenchHealth", "hp": {}, "label": "zombie"}},
  {{"type": "BenchLink", "target": "/unit{}", "other": "."}},
  {{"type": "BenchTable", "counts": [1, 2, 3, 4]}}]}})",
            i ? "," : "", i, i % 50, i / 50, i % 360, 50 + i % 50, (i + 1) % objects);
    }
    return s + "]}";
}

void DataLoadScene2000x4(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    // Built once outside the loop, so that formatting the text is not timed.
    const std::string text = SceneText(2000);
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto roots = SceneFiles::LoadText(text, "bench.json", errors);
        if (!roots || roots->size() != 2000) state.SkipWithError("the scene did not load");
        state.PauseTiming();
        // Emptied with the clock stopped: each round loads into an empty world, and the teardown
        // does not count as loading.
        world.DestroyAll(false);
        state.ResumeTiming();
    }
}
BENCHMARK(DataLoadScene2000x4)->Unit(benchmark::kMillisecond);

// The checking half of a load alone: what --check-assets and a failing scene cost.
void DataParseScene2000x4(benchmark::State& state) {
    const std::string text = SceneText(2000);
    for (auto _ : state) {
        std::vector<std::string> errors;
        benchmark::DoNotOptimize(Data::ParseScene(text, "bench.json", errors));
    }
}
BENCHMARK(DataParseScene2000x4)->Unit(benchmark::kMillisecond);

// The JSON library's share alone. It parses the same text as DataParseScene2000x4, so the
// difference between the two shows what the scene checks add.
void DataJsonOnly2000x4(benchmark::State& state) {
    const std::string text = SceneText(2000);
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(DataJsonOnly2000x4)->Unit(benchmark::kMillisecond);

// A template of 20 objects: a root, 4 limbs with 3 parts each, 3 loose parts; references inside.
GameObject& MakeTemplate() {
    // The count runs to 1 root + 4 limbs + 4 * 3 parts = 17, and the loop at the end adds
    // loose0-style children numbered 17 to 19 to reach 20. A change to the limbs or parts shifts
    // how many loose ones are made.
    GameObject& root = GameObject::Create("walker");
    root.AddComponent<BenchMover>();
    root.AddComponent<BenchHealth>();
    auto& link = root.AddComponent<BenchLink>();
    int made = 1;
    for (int limb = 0; limb < 4; ++limb) {
        GameObject& l = GameObject::Create("limb" + std::to_string(limb), &root.transform());
        ++made;
        for (int p = 0; p < 3; ++p, ++made) {
            GameObject& part = GameObject::Create("part" + std::to_string(p), &l.transform());
            part.AddComponent<BenchLink>().target = Ref<Transform>(&l.transform());
        }
        // Overwritten for each limb, so the root ends up linked to the last one, limb3.
        link.target = Ref<Transform>(&l.transform());
    }
    while (made < 20)
        GameObject::Create("loose" + std::to_string(made++), &root.transform())
            .AddComponent<BenchTable>()
            .counts = {1, 2};
    // Switched off only after the whole tree is built, so the template is inactive when it is
    // cloned.
    root.SetActive(false);
    return root;
}

// Times cloning alone. The copies pile up in the world, so after every 500 (10,000 objects) it is
// emptied with the clock stopped, which keeps the world's size bounded however many iterations the
// library chooses.
void DataInstantiate20(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    GameObject* tmpl = &MakeTemplate();
    int live = 0;
    for (auto _ : state) {
        GameObject& copy = Instantiate(*tmpl, Vector3(1, 0, 1), Quaternion::identity());
        benchmark::DoNotOptimize(&copy);
        if (++live == 500) {
            state.PauseTiming();
            world.DestroyAll(false);
            // The old pointer dangles after DestroyAll, so a new template must be in place before
            // the next Instantiate.
            tmpl = &MakeTemplate();  // DestroyAll took it too
            live = 0;
            state.ResumeTiming();
        }
    }
}

}  // namespace

BENCHMARK(DataInstantiate20)->Unit(benchmark::kMicrosecond);
