#include <gmock/gmock.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Data/SceneLoader.h"

namespace {

TEST_F(DataTest, ButtonBindingsCallTheRightMethodOnTheRightObject) {
    auto roots = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Probe"}]},
        {"name": "Button", "components": [{"type": "Kinds",
            "onClick": {"target": "/B", "component": "Probe", "method": "Hit", "argument": 3},
            "bindings": [{"target": "/A", "component": "Probe", "method": "Say", "argument": "Train"},
                         {"target": "/A", "component": "Probe", "method": "Scale", "argument": 2},
                         {"target": "/A", "component": "Probe", "method": "Ping"}]}]}]})");
    const Kinds& k = *roots[2]->GetComponent<Kinds>();
    Probe& a = *roots[0]->GetComponent<Probe>();
    Probe& b = *roots[1]->GetComponent<Probe>();
    k.onClick.Invoke();
    k.onClick.Invoke();
    for (const EventBinding& e : k.bindings) e.Invoke();
    EXPECT_EQ(b.hits, 6);
    EXPECT_EQ(a.hits, 0);
    EXPECT_EQ(a.said, "Train");
    EXPECT_EQ(a.scaled, 2.0f);
    EXPECT_EQ(a.pings, 1);
}

TEST_F(DataTest, ABindingWhoseTargetIsGoneDoesNothingQuietly) {
    GameObject& g = GameObject::Create("Target");
    Probe& p = g.AddComponent<Probe>();
    EventBinding e{Ref<GameObject>(g), "Probe", "Hit", 1};
    Destroy(g);
    e.Invoke();  // destroyed, not yet gone: still nothing
    EXPECT_EQ(p.hits, 0);
    world.Step();
    Log::ClearCapture();
    e.Invoke();
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(DataTest, ABindingToAMissingComponentOrAThrowingMethodLogsAndGoesOn) {
    GameObject& g = GameObject::Create("Target");
    g.AddComponent<Probe>();
    Log::ClearCapture();
    EventBinding{Ref<GameObject>(g), "Grunt", "Hit", {}}.Invoke();
    EventBinding{Ref<GameObject>(g), "Probe", "Fail", {}}.Invoke();
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Binding to Grunt.Hit: /Target has no Grunt"));
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Exception in Probe.Fail on /Target: out of ammo"));
}

TEST_F(DataTest, TheSceneLoaderLoadsTheSceneItsBindingNames) {
    bool built = false;
    SceneManager::Register("Train", [&] { built = true; });
    auto roots = Load(R"({"objects": [
        {"name": "Menu", "components": [{"type": "SceneLoader"}, {"type": "Kinds",
            "onClick": {"target": "/Menu", "component": "SceneLoader", "method": "Load", "argument": "Train"}}]}]})");
    roots[0]->GetComponent<Kinds>()->onClick.Invoke();
    EXPECT_FALSE(built);  // at the end of the frame
    world.Step();
    EXPECT_TRUE(built);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Train");
    SceneManager::Unregister("Train");
}

}  // namespace
