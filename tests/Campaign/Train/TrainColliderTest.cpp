/*
 * Drives a train into trigger boxes carrying different tags and checks what the stage does with
 * each. Each test places the train and the triggers by hand, steps the world until the physics
 * reports the overlap, then reads the effects through shared statics: the time scale, the rescue
 * counter and the stored people count. Obstacles must stop the clock, civilians must be counted
 * and removed, and unknown tags must change nothing. Prefabs and the spawner have to exist before
 * the step in which the contact happens.
 */
#include <gtest/gtest.h>

#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "TrainWorld.h"

namespace {

class TrainColliderTest : public TrainTest {
protected:
    static GameObject& TriggerAt(const std::string& name, const std::string& tag, Vector3 at) {
        GameObject& g = GameObject::Create(name);
        g.SetTag(tag);
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        box.isTrigger = true;
        return g;
    }
    // The stage's interface root with its loss panel, hidden.
    static GameObject& StageRoot() {
        // TrainGameUI is added last, after the panels it shares the root with already exist.
        GameObject& root = GameObject::Create("Canvas");
        GameObject::Create("Gameover", &root.transform()).SetActive(false);
        GameObject::Create("GameWin", &root.transform()).SetActive(false);
        root.AddComponent<TrainGameUI>();
        return root;
    }
};

TEST_F(TrainColliderTest, ObstacleShowsGameoverAndStopsTheTrain) {
    GameObject& root = StageRoot();
    TrainAI& train = Train({0, 0, 0}, 5);
    // Both boxes are one unit long, so contact comes when the train's centre reaches about z 2. At
    // speed 5 it covers 0.1 per frame, which takes about twenty frames; the limit of 200 ends the
    // loop if the clock is not stopped.
    TriggerAt("Rock", "Block", {0, 0, 3});
    while (Time::timeScale() > 0 && Time::frameCount() < 200) world.Step();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(root.transform().Find("Gameover")->gameObject().activeSelf());
    EXPECT_FALSE(root.transform().Find("GameWin")->gameObject().activeSelf());
    const Vector3 at = train.transform().position();
    // Twenty more frames would carry a moving train about 2 units, so an unchanged position shows
    // that it really stands.
    world.Step(20);
    EXPECT_EQ(train.transform().position(), at);
    EXPECT_LT(at.z, 3);
}

TEST_F(TrainColliderTest, PickUpCountsAtOnceAndRemovesTheCivilian) {
    PlayerPrefs::SetInt("people", 4);
    GameObject& fx = GameObject::Create("Take", &TemplateHolder().transform());
    Prefabs().PeopleTakeFx = &fx;
    Train({0, 0, 0}, 0);
    GameObject& civilian = TriggerAt("people", "People", {0.5f, 0, 0.5f});
    // A Ref turns false once its object is destroyed, so the removal can be checked without
    // touching a dead object.
    Ref<GameObject> seen = &civilian;
    world.Step();
    EXPECT_EQ(GameUI::RescuePeople, 1);
    EXPECT_EQ(GameUI::GetPeople(), 5);
    EXPECT_FALSE(seen);
    GameObject* copy = GameObject::Find("Take(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), Vector3(0.5f, 0, 0.5f));
    // CountLines compares the whole text, so an empty string matches only error lines that are
    // empty, not all errors.
    EXPECT_EQ(CountLines(Log::Level::Error, ""), 0);
}

TEST_F(TrainColliderTest, PickUpEffectGoesUnderTheCivilianSpawnersEffects) {
    GameObject& fx = GameObject::Create("Take", &TemplateHolder().transform());
    Prefabs().PeopleTakeFx = &fx;
    GameObject& spawner = GameObject::Create("Peoples");
    GameObject::Create("Born", &spawner.transform());
    Transform& effects = GameObject::Create("DeadFxs", &spawner.transform()).transform();
    spawner.AddComponent<CreatePeoples>().CreateTime = 1000;
    Train({0, 0, 0}, 0);
    TriggerAt("people", "People", {0.5f, 0, 0.5f});
    world.Step();
    // Asserted rather than expected, because the lines below dereference the first child.
    ASSERT_EQ(effects.childCount(), 1);
    EXPECT_EQ(effects.GetChild(0)->gameObject().name, "Take(Clone)");
    EXPECT_EQ(effects.GetChild(0)->position(), Vector3(0.5f, 0, 0.5f));
}

TEST_F(TrainColliderTest, PickUpWithoutItsEffectStillCounts) {
    // The registry exists but its effect field stays unset, so the one empty error expected below
    // comes from the missing effect while the rescue is still counted.
    Prefabs();
    Train({0, 0, 0}, 0);
    TriggerAt("people", "People", {0, 0, 0.5f});
    world.Step();
    EXPECT_EQ(GameUI::RescuePeople, 1);
    EXPECT_EQ(GameUI::GetPeople(), 1);
    EXPECT_EQ(CountLines(Log::Level::Error, ""), 1);
}

TEST_F(TrainColliderTest, TagsOtherThanTheFourAreIgnored) {
    Train({0, 0, 0}, 0);
    // The two boxes overlap the train from the start, one at its front and one at its back, so
    // three steps are enough for a wrong reaction to show.
    TriggerAt("thing", "Untagged", {0, 0, 0.5f});
    TriggerAt("zombie", "Zombie", {0, 0, -0.5f});
    world.Step(3);
    EXPECT_EQ(GameUI::RescuePeople, 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(TrainAI::Inst->IsTurning());
}

}  // namespace
