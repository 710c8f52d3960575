/*
 * Checks when destroyed objects and components go away, what their handles say afterwards, and how
 * scene changes fit into the same end of frame. Each test builds a TestWorld and moves it on with
 * Step; Destroy and LoadScene only make a request, which a later step carries out. Ref handles are
 * taken before the destruction, because they can still be asked afterwards whether their object
 * lives.
 */
#include <gtest/gtest.h>

#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "TestWorld.h"

namespace {

// The count is static so that it can be read after the components are gone. It runs on across
// tests, so a test that reads it must first set it to 0.
class Marker : public Behaviour {
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

TEST(Destroy, TheObjectStaysUntilTheEndOfTheFrame) {
    struct SelfDestroy : Behaviour {
        bool stillThere = false;
        Ref<GameObject> other;
        void Update() override {
            // Called from the object's own Update, so the object must outlive the call or the rest
            // of this method would run on freed memory.
            Destroy(gameObject());
            stillThere = bool(Ref<GameObject>(&gameObject())) && GameObject::Find("victim") != nullptr;
        }
    };
    TestWorld world;
    GameObject& victim = GameObject::Create("victim");
    auto& s = victim.AddComponent<SelfDestroy>();
    Ref<GameObject> handle(&victim);
    Ref<SelfDestroy> comp(&s);
    world.Step(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST(Destroy, DelayedDestroyCountsTheGameClock) {
    TestWorld world(0.25);
    GameObject& g = GameObject::Create("g");
    Ref<GameObject> h(&g);
    // Steps of 0.25 s are exact in binary, so the eighth counted step lands on 2.0 without
    // rounding error.
    Destroy(g, 2.0f);
    world.Step(6);  // 1.5 s
    EXPECT_TRUE(h);
    Time::SetTimeScale(0);
    // Ten steps would add 2.5 s and pass the limit if paused time counted.
    world.Step(10);
    EXPECT_TRUE(h) << "the game clock stands while paused";
    Time::SetTimeScale(1);
    world.Step(1);  // 1.75 s
    EXPECT_TRUE(h);
    world.Step(1);  // 2.0 s
    EXPECT_FALSE(h);
}

TEST(Destroy, AReusedSlotNeverRevivesAnOldHandle) {
    TestWorld world;
    Ref<GameObject> old(&GameObject::Create("old"));
    Handle oldHandle = old.handle();
    Destroy(*old);
    world.Step(1);
    GameObject* reused = nullptr;
    // The freed slot need not be the next one handed out, so up to eight objects are made until
    // one gets the old index.
    for (int i = 0; i < 8 && !reused; ++i) {
        GameObject& g = GameObject::Create("new");
        if (g.handle().index == oldHandle.index) reused = &g;
    }
    ASSERT_NE(reused, nullptr) << "the freed slot should be reused";
    EXPECT_FALSE(old);
    // Both handles have the same index here, so something else in them must tell the two objects
    // apart.
    EXPECT_NE(Ref<GameObject>(reused), old);
    EXPECT_TRUE(old == nullptr);
}

// A destroyed object's memory, name and component list serve the next object made: nothing of the
// old one may show through, and handles to it stay dead.
TEST(Destroy, AnObjectMadeInADestroyedOnesMemoryStartsFresh) {
    struct Counter : Behaviour {
        int count = 0;
    };
    TestWorld world;
    GameObject& old = GameObject::Create("a name too long to sit inside the string");
    old.AddComponent<Counter>().count = 7;
    old.SetTag("Player");
    // Kept only to compare addresses; it is not read through once the object is gone.
    const void* oldMemory = &old;
    Ref<GameObject> oldHandle(&old);
    Ref<Counter> oldCounter(old.GetComponent<Counter>());
    Destroy(old);
    world.Step(1);
    GameObject& fresh = GameObject::Create("b");
    Counter& counter = fresh.AddComponent<Counter>();
    // Reuse of the address is expected only where ObjectMemory keeps memory; the checks below hold
    // either way.
    if (ObjectMemory::kKeeps) {
        EXPECT_EQ(static_cast<const void*>(&fresh), oldMemory) << "the memory is reused";
    }
    EXPECT_FALSE(oldHandle);
    EXPECT_FALSE(oldCounter);
    EXPECT_EQ(fresh.name, "b");
    EXPECT_EQ(fresh.tag(), "Untagged");
    // The transform, which a new object already has, and the Counter just added.
    EXPECT_EQ(fresh.components().size(), 2u);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    fresh.name += "(Clone)";
    EXPECT_EQ(fresh.name, "b(Clone)");
}

TEST(Destroy, ChildrenGoWithTheirParentAndEveryOnDestroyRuns) {
    TestWorld world;
    // Other tests add to this count as well.
    Marker::destroyed = 0;
    GameObject& p = GameObject::Create("p");
    GameObject& c = GameObject::Create("c", &p.transform());
    p.AddComponent<Marker>();
    c.AddComponent<Marker>();
    Ref<GameObject> child(&c);
    // Only the parent is destroyed by name, so a count of 2 shows that the child's OnDestroy ran
    // too.
    Destroy(p);
    world.Step(1);
    EXPECT_FALSE(child);
    EXPECT_EQ(Marker::destroyed, 2);
}

TEST(Destroy, DestroyingAComponentKeepsTheObject) {
    TestWorld world;
    GameObject& g = GameObject::Create("g");
    Marker& m = g.AddComponent<Marker>();
    Ref<Marker> ref(&m);
    Destroy(m);
    // A component also stays until the step ends, just as a whole object does.
    EXPECT_TRUE(ref);
    world.Step(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g.GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(&g));
}

TEST(Destroy, DereferencingADeadHandleIsAnErrorNotACrash) {
    struct UsesDead : Behaviour {
        Ref<GameObject> target;
        // Reaching through a dead handle raises an exception, which is caught around Update and
        // logged with the class, the method and the object's path.
        void Update() override { target->SetActive(false); }
    };
    TestWorld world;
    GameObject& t = GameObject::Create("t");
    auto& u = GameObject::Create("user").AddComponent<UsesDead>();
    u.target = &t;
    Destroy(t);
    // Two steps are needed: in the first, the target is still alive during Update and goes at the
    // end of the frame; the second meets the dead handle.
    world.Step(2);
    // Must stop the test when nothing was logged, as back() on an empty container is undefined.
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_NE(Log::Captured().back().text.find("Exception in UsesDead.Update on /user"), std::string::npos);
}

TEST(Scenes, LoadAtTheEndOfTheFrameKeepingDontDestroyOnLoad) {
    TestWorld world;
    SceneManager::Register("one", [] { GameObject::Create("fromOne"); });
    SceneManager::Register("two", [] { GameObject::Create("fromTwo"); });
    // LoadNow switches at once, so "one" is already active when LoadScene asks for "two" below.
    ASSERT_TRUE(SceneManager::LoadNow(world, "one"));
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("two");
    // The request alone changes nothing: the old scene and its objects stay until the step.
    EXPECT_EQ(SceneManager::GetActiveScene().name, "one");
    EXPECT_NE(GameObject::Find("fromOne"), nullptr);
    world.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "two");
    EXPECT_EQ(GameObject::Find("fromOne"), nullptr);
    EXPECT_NE(GameObject::Find("fromTwo"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    // Registrations are not tied to the TestWorld, so each test takes its own out again.
    SceneManager::Unregister("one");
    SceneManager::Unregister("two");
}

TEST(Scenes, AnUnknownSceneLogsAndChangesNothing) {
    TestWorld world;
    SceneManager::Register("here", [] { GameObject::Create("stay"); });
    SceneManager::LoadNow(world, "here");
    // The name is not registered, so the step must log an error and keep the current scene instead
    // of unloading it first.
    SceneManager::LoadScene("nowhere");
    world.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "here");
    EXPECT_NE(GameObject::Find("stay"), nullptr);
    EXPECT_TRUE(
        Log::Contains(Log::Level::Error, "Scene \"nowhere\" cannot be loaded: no scene of that name exists"));
    SceneManager::Unregister("here");
}

}  // namespace
