#include <gmock/gmock.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/Instantiate.h"

namespace {

class FieldKinds : public DataTest {
protected:
    GameObject& Find(const char* path) {
        GameObject* g = nullptr;
        for (GameObject* r : roots)
            if (std::string("/") + r->name == path) g = r;
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    void SetUp() override {
        DataTest::SetUp();
        roots = LoadScene("kinds");
    }
    std::vector<GameObject*> roots;
};

void ExpectNear(Quaternion a, Quaternion b) { EXPECT_LT(Quaternion::Angle(a, b), 0.01f); }

// Every kind read from kinds.json; `other` and `prefabRoot` stand where the scene's references lead.
void ExpectKinds(const Kinds& k, GameObject& holder, GameObject& other) {
    GameObject& child = holder.transform().GetChild(0)->gameObject();
    GameObject& deep = child.transform().GetChild(0)->gameObject();
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, -3);
    EXPECT_FLOAT_EQ(k.speed, 2.5f);
    EXPECT_EQ(k.label, "你好");
    EXPECT_EQ(k.mood, Mood::Angry);
    EXPECT_EQ(k.moodByNumber, Mood::Afraid);
    EXPECT_EQ(k.offset, Vector2(1, 2));
    EXPECT_EQ(k.point, Vector3(1, 2, 3));
    ExpectNear(k.turn, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(k.tint, Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(k.hexTint.r, 1.0f);
    EXPECT_NEAR(k.hexTint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(k.self.get(), &holder);
    EXPECT_EQ(k.child.get(), &child);
    EXPECT_EQ(k.sibling.get(), &other);
    EXPECT_EQ(k.probe.get(), other.GetComponent<Probe>());
    EXPECT_EQ(k.childTransform.get(), &child.transform());
    ASSERT_TRUE(k.prefab);
    EXPECT_EQ(k.prefab->name, "fat");
    EXPECT_TRUE(IsTemplate(*k.prefab));
    EXPECT_EQ(k.prefabProbe.get(), k.prefab->GetComponent<Probe>());
    EXPECT_EQ(k.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(k.flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(k.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(k.points, (std::vector<Vector3>{{0, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(k.objects,
              (std::vector<Ref<GameObject>>{Ref<GameObject>(child), Ref<GameObject>(other), nullptr}));
    EXPECT_EQ(k.probes, (std::vector<Ref<Probe>>{other.GetComponent<Probe>(), deep.GetComponent<Probe>()}));
    EXPECT_EQ(k.moods, (std::vector<Mood>{Mood::Calm, Mood::Angry}));
    ASSERT_TRUE(k.loadout.Avatar);
    EXPECT_EQ(k.loadout.Avatar->name, "soldier0");
    EXPECT_FALSE(k.loadout.Bullet);
    EXPECT_EQ(k.loadout.count, 3);
    ASSERT_EQ(k.loadouts.size(), 2u);
    EXPECT_EQ(k.loadouts[0].Avatar, k.loadout.Avatar);
    ASSERT_TRUE(k.loadouts[0].Bullet);
    EXPECT_EQ(k.loadouts[0].Bullet->name, "bullet");
    EXPECT_EQ(k.loadouts[1].count, 1);
    EXPECT_EQ(k.onClick, (EventBinding{Ref<GameObject>(other), "Probe", "Hit", 4}));
    ASSERT_EQ(k.bindings.size(), 2u);
    EXPECT_EQ(k.bindings[0], (EventBinding{Ref<GameObject>(other), "Probe", "Say", std::string("hello")}));
    EXPECT_EQ(k.bindings[1], (EventBinding{Ref<GameObject>(deep), "Probe", "Ping", {}}));
}

TEST_F(FieldKinds, EveryKindIsReadFromTheFile) {
    GameObject& holder = Find("/Holder");
    ExpectKinds(*holder.GetComponent<Kinds>(), holder, Find("/Other"));
    EXPECT_EQ(holder.tag(), "Player");
    EXPECT_EQ(holder.transform().localPosition(), Vector3(1, 2, 3));
    ExpectNear(holder.transform().localRotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(holder.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(holder.transform().GetChild(0)->gameObject().activeSelf());
}

TEST_F(FieldKinds, FieldsTheFileLeavesOutKeepTheirDefaults) {
    const Kinds& k = *Find("/Defaults").GetComponent<Kinds>();
    const Kinds fresh;
    EXPECT_EQ(k.count, fresh.count);
    EXPECT_EQ(k.label, fresh.label);
    EXPECT_EQ(k.mood, fresh.mood);
    EXPECT_EQ(k.point, fresh.point);
    EXPECT_EQ(k.numbers, fresh.numbers);
    EXPECT_FALSE(k.self);
    EXPECT_EQ(Find("/Other").GetComponent<Probe>()->value, 9);
}

TEST_F(FieldKinds, ACloneCarriesEveryKindWithItsOwnObjects) {
    GameObject& holder = Find("/Holder");
    GameObject& other = Find("/Other");
    GameObject& copy = Instantiate(holder);
    const Kinds& k = *copy.GetComponent<Kinds>();
    // References inside the copied tree lead to the copy; the rest stay.
    ExpectKinds(k, copy, other);
    EXPECT_EQ(copy.name, "Holder(Clone)");
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_NE(k.child.get(), holder.GetComponent<Kinds>()->child.get());
}

TEST_F(FieldKinds, DevOnlyObjectsAreBuiltOnlyInDeveloperMode) {
    EXPECT_EQ(roots.size(), 3u);
    Application::SetDevMode(true);
    EXPECT_EQ(LoadScene("kinds").size(), 4u);
}

TEST_F(FieldKinds, ADerivedClassInheritsItsBaseFields) {
    auto r = Load(R"({"objects": [{"name": "E", "components": [{"type": "Elite", "hp": 3, "speed": 8}]}]})");
    ASSERT_EQ(r.size(), 1u);
    auto* e = dynamic_cast<Elite*>(r[0]->GetComponent<Grunt>());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->hp, 3);
    EXPECT_EQ(e->speed, 8);
    GameObject& copy = Instantiate(*r[0]);
    EXPECT_EQ(copy.GetComponent<Elite>()->hp, 3);
    EXPECT_EQ(copy.GetComponent<Elite>()->speed, 8);
    EXPECT_EQ(Reflection::BaseOf(TypeOf<Elite>()), &TypeOf<Grunt>());
    EXPECT_EQ(TypeOf<Grunt>().fields.size(), 1u);
}

}  // namespace
