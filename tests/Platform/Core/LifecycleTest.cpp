/*
 * Checks the order and the frame in which a world calls the hooks of its behaviours. Tracer
 * components append one text per hook to the shared g_trace, TestWorld steps the frames by hand,
 * and comparing the whole trace makes a missing, extra or misplaced call fail the test. The
 * parameterized cases run a setup before the first frame and then step three frames. The tests
 * after them cover hook detection, disabling, a throwing hook, parent activation, and lookups by
 * tag and by component type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Core/Time.h"
#include "TestWorld.h"

namespace {

// Shared by all tracers, so that one created in the middle of a frame writes into the same
// sequence. A new TestWorld does not empty it, so a test that reads it has to clear it first.
std::vector<std::string> g_trace;

// Records every hook it receives as "<object>.<Hook>@<frame>".
class Tracer : public Behaviour {
public:
    // Extra work for a single instance. Start and Update log before they call theirs, so whatever
    // the callback causes is listed after the hook itself: A.Update@1, then B.Awake@1.
    std::function<void(Tracer&)> onStart, onUpdate, onFixed;
    void Log(const char* hook) {
        g_trace.push_back(name() + "." + hook + "@" + std::to_string(Time::frameCount()));
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart(*this);
    }
    // Leaves no entry of its own, so a fixed step shows in a trace only through what onFixed does.
    void FixedUpdate() override {
        if (onFixed) onFixed(*this);
    }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// An inactive object is switched off before the component is added, which holds back Awake and
// OnEnable until it is activated. In the other order both would already be recorded at frame 0.
Tracer& Spawn(const std::string& name, bool active = true) {
    GameObject& g = GameObject::Create(name);
    if (!active) g.SetActive(false);
    return g.AddComponent<Tracer>();
}

// One row of the table. The setup creates its objects in a world that must already exist, and
// expected is the entire trace after three frames, not an excerpt.
struct LifecycleCase {
    const char* label;
    std::function<void()> setup;  // runs before frame 1
    std::vector<std::string> expected;
};

// googletest finds this overload through the argument's type and prints the label for a parameter,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.label; }

class LifecycleTrace : public testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTrace, HooksArriveInFrameOrder) {
    g_trace.clear();
    TestWorld world(0.02);  // one fixed step per frame
    // No frame has been stepped yet, which is why Awake and OnEnable carry @0 in the expected
    // lists while Start comes with @1.
    GetParam().setup();
    world.Step(3);
    EXPECT_EQ(g_trace, GetParam().expected) << GetParam().label;
}

// Entries of a single running object, both ends included: Frames("A", 1, 3) gives six, from
// A.Update@1 to A.LateUpdate@3. With two objects all Update calls come before all LateUpdate
// calls, so those cases write their lists out.
std::vector<std::string> Frames(const std::string& obj, int from, int to) {
    std::vector<std::string> out;
    for (int f = from; f <= to; ++f) {
        out.push_back(obj + ".Update@" + std::to_string(f));
        out.push_back(obj + ".LateUpdate@" + std::to_string(f));
    }
    return out;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// In the last row Destroy is called in Start but takes effect at the end of the frame: A still
// gets Update and LateUpdate, then OnDisable and OnDestroy, all numbered 1, and frames 2 and 3 add
// nothing. The tests are named by index because the labels contain spaces and commas, which
// googletest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Core, LifecycleTrace,
    testing::Values(
        LifecycleCase{"loaded with the scene", [] { Spawn("A"); },
                      Concat({{"A.Awake@0", "A.OnEnable@0", "A.Start@1"}, Frames("A", 1, 3)})},
        LifecycleCase{"instantiated during Update",
                      [] {
                          // B wakes on the spot, between A's Update and LateUpdate of frame 1, but
                          // its Start and first Update wait for frame 2.
                          Spawn("A").onUpdate = [](Tracer& t) {
                              if (Time::frameCount() == 1) Spawn("B");
                              t.onUpdate = nullptr;
                          };
                      },
                      {"A.Awake@0", "A.OnEnable@0", "A.Start@1", "A.Update@1", "B.Awake@1", "B.OnEnable@1",
                       "A.LateUpdate@1", "B.Start@2", "A.Update@2", "B.Update@2", "A.LateUpdate@2",
                       "B.LateUpdate@2", "A.Update@3", "B.Update@3", "A.LateUpdate@3", "B.LateUpdate@3"}},
        LifecycleCase{"instantiated during FixedUpdate",
                      [] {
                          // Fixed steps run after Start and before Update, so here B wakes ahead
                          // of A.Update@1. Its Start still waits for frame 2.
                          Spawn("A").onFixed = [](Tracer& t) {
                              Spawn("B");
                              t.onFixed = nullptr;
                          };
                      },
                      {"A.Awake@0", "A.OnEnable@0", "A.Start@1", "B.Awake@1", "B.OnEnable@1", "A.Update@1",
                       "A.LateUpdate@1", "B.Start@2", "A.Update@2", "B.Update@2", "A.LateUpdate@2",
                       "B.LateUpdate@2", "A.Update@3", "B.Update@3", "A.LateUpdate@3", "B.LateUpdate@3"}},
        LifecycleCase{"created inactive, activated in frame 2",
                      [] {
                          Tracer& b = Spawn("B", false);
                          // Captured by value below, since the callback runs long after this setup
                          // has returned.
                          Ref<GameObject> target(&b.gameObject());
                          Spawn("A").onUpdate = [target](Tracer& t) {
                              if (Time::frameCount() == 2) {
                                  // Runs B's Awake and OnEnable inside A's Update of frame 2. B
                                  // gets no Update in that frame and starts in frame 3.
                                  target->SetActive(true);
                                  t.onUpdate = nullptr;
                              }
                          };
                      },
                      Concat({{"A.Awake@0", "A.OnEnable@0", "A.Start@1", "A.Update@1", "A.LateUpdate@1",
                               "A.Update@2", "B.Awake@2", "B.OnEnable@2", "A.LateUpdate@2", "B.Start@3",
                               // B was created first, so it comes first in each pass
                               "B.Update@3", "A.Update@3", "B.LateUpdate@3", "A.LateUpdate@3"}})},
        LifecycleCase{"destroyed in Start",
                      [] { Spawn("A").onStart = [](Tracer& t) { Destroy(t.gameObject()); }; },
                      {"A.Awake@0", "A.OnEnable@0", "A.Start@1", "A.Update@1", "A.LateUpdate@1",
                       "A.OnDisable@1", "A.OnDestroy@1"}}),
    [](const testing::TestParamInfo<LifecycleCase>& info) { return "case" + std::to_string(info.index); });

TEST(Lifecycle, OnlyOverriddenHooksAreRecorded) {
    struct OnlyUpdate : Behaviour {
        void Update() override {}
    };
    const TypeInfo& t = TypeOf<OnlyUpdate>();
    EXPECT_TRUE(t.Has(HookUpdate));
    EXPECT_FALSE(t.Has(HookStart));
    EXPECT_FALSE(t.Has(HookFixedUpdate));
    // Comparing with the full mask demands all four bits; a test for nonzero would pass with just
    // one of them.
    EXPECT_EQ(TypeOf<Tracer>().hooks & (HookAwake | HookStart | HookLateUpdate | HookOnDestroy),
              HookAwake | HookStart | HookLateUpdate | HookOnDestroy);
}

TEST(Lifecycle, DisabledBehaviourGetsNoStartOrUpdateUntilEnabled) {
    g_trace.clear();
    TestWorld world;
    GameObject& g = GameObject::Create("A");
    Tracer& t = g.AddComponent<Tracer>();
    // The component was enabled when it was added, so this records OnDisable at frame 0, right
    // after OnEnable. Enabling it after two silent frames calls OnEnable at once, at frame 2, and
    // Start follows in frame 3 just before the first Update.
    t.SetEnabled(false);
    world.Step(2);
    t.SetEnabled(true);
    world.Step(1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A.Awake@0", "A.OnEnable@0", "A.OnDisable@0", "A.OnEnable@2",
                                                 "A.Start@3", "A.Update@3", "A.LateUpdate@3"}));
}

TEST(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    TestWorld world;
    // Created before "Good", so in each frame the exception is thrown before Counter has its turn.
    // Two updates in two frames show that the rest of the pass still ran.
    GameObject& a = GameObject::Create("Bad");
    a.AddComponent<Faulty>();
    Counter& c = GameObject::Create("Good").AddComponent<Counter>();
    world.Step(2);
    EXPECT_EQ(c.updates, 2);
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Exception in Faulty.Update on /Bad: boom"));
}

TEST(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    g_trace.clear();
    TestWorld world;
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", &parent.transform());
    child.AddComponent<Tracer>();
    world.Step(1);
    // Drops the entries of creation and of the first frame, leaving only what the two SetActive
    // calls cause.
    g_trace.clear();
    parent.SetActive(false);
    // The child's own switch stays on; it is inactive only because its parent is. That is why
    // reactivating the parent is enough to enable it again.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // A frame without entries: the child gets no Update under an inactive parent, and the two
    // expected entries get different frame numbers.
    world.Step(1);
    parent.SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"C.OnDisable@1", "C.OnEnable@2"}));
}

TEST(Lifecycle, TagLookupsSeeActiveObjectsInCreationOrder) {
    TestWorld world;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    // Tagged as c, a, b, so a result in tagging order would fail the checks below.
    for (GameObject* g : {&c, &a, &b}) g->SetTag("people");
    b.SetActive(false);
    auto found = GameObject::FindGameObjectsWithTag("people");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &a);
    EXPECT_EQ(found[1], &c);
    EXPECT_EQ(GameObject::FindWithTag("people"), &a);
    EXPECT_EQ(GameObject::FindWithTag("nobody"), nullptr);
}

TEST(Lifecycle, GetComponentMatchesBaseClasses) {
    struct Base : Behaviour {};
    struct Derived : Base {};
    TestWorld world;
    GameObject& g = GameObject::Create("g");
    Derived& d = g.AddComponent<Derived>();
    EXPECT_EQ(g.GetComponent<Base>(), &d);
    EXPECT_EQ(g.GetComponent<Behaviour>(), &d);
    // Nothing here adds a Transform; the object has one from its creation, and the lookup returns
    // that same one.
    EXPECT_EQ(g.GetComponent<Transform>(), &g.transform());
}

}  // namespace
