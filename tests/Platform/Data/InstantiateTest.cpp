/*
 * Checks that copying a GameObject tree gives a self-contained copy: references to parts of the
 * source tree are redirected to the matching parts of the copy, and references to objects outside
 * it stay as they were. Two of the tests reach a template through an "@path" reference in scene
 * text, one through Resources::Load, and the others use a scene file and objects built in code. A
 * Probe whose awakeValue is still -1 has not been woken, which is how the tests tell sleeping
 * objects from live ones.
 */
#include <gmock/gmock.h>

#include "DataFixture.h"
#include "DataTestTypes.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"

namespace {

// The path may have several steps, as in "Gun/Muzzle", and is printed when the lookup fails.
GameObject& Child(GameObject& g, const char* path) {
    Transform* t = g.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
}

TEST_F(DataTest, ATemplateCloneGetsItsOwnInnerReferencesAndKeepsOuterOnes) {
    GameObject* fat = Resources::Load<GameObject>("../x");  // refused, for the log
    EXPECT_EQ(fat, nullptr);
    auto roots = Load(
        R"({"objects": [{"name": "Keeper", "components": [{"type": "Kinds", "prefab": "@Prefabs/Zombies/fat"}]}]})");
    // This is the template itself and not a copy, so the last check can show that using the clone
    // left it untouched.
    GameObject& tmpl = *roots[0]->GetComponent<Kinds>()->prefab;
    GameObject& z = Instantiate(tmpl, Vector3(4, 0, 2), Quaternion::Euler(0, 90, 0));
    const Kinds& k = *z.GetComponent<Kinds>();
    GameObject& head = Child(z, "Head");
    EXPECT_EQ(z.name, "fat(Clone)");
    EXPECT_EQ(head.name, "Head");
    EXPECT_EQ(z.tag(), "zombie");
    EXPECT_FALSE(IsTemplate(z));
    EXPECT_EQ(k.self.get(), &z);
    EXPECT_EQ(k.child.get(), &head);
    EXPECT_EQ(k.childTransform.get(), &head.transform());
    EXPECT_EQ(k.probe.get(), head.GetComponent<Probe>());
    EXPECT_EQ(k.onClick.target.get(), &head);
    ASSERT_EQ(k.objects.size(), 2u);
    EXPECT_EQ(k.objects[0].get(), &head);
    EXPECT_TRUE(IsTemplate(*k.objects[1]));  // another template: outside the copied tree
    EXPECT_EQ(k.objects[1]->name, "soldier0");
    EXPECT_EQ(z.transform().position(), Vector3(4, 0, 2));
    // The child's world position goes through the parent's rotation, hence the tolerance. A turn
    // about y cannot change the height of 1.8.
    EXPECT_NEAR(head.transform().position().x, 4, 1e-5);
    EXPECT_NEAR(head.transform().position().y, 1.8, 1e-5);
    // The clone's event must reach the clone's own Probe: one hit there and none on the template's
    // Head.
    k.onClick.Invoke();
    EXPECT_EQ(head.GetComponent<Probe>()->hits, 1);
    EXPECT_EQ(Child(tmpl, "Head").GetComponent<Probe>()->hits, 0);
}

TEST_F(DataTest, AwakeOfACloneSeesItsFieldsAndTemplatesNeverWake) {
    GameObject* bullet = Resources::Load<GameObject>("bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetComponent<Probe>()->awakeValue, -1);
    GameObject& b = Instantiate(*bullet);
    // Awake recorded 1 and not some default, so field values have to be copied before Awake runs
    // on the clone.
    EXPECT_EQ(b.GetComponent<Probe>()->awakeValue, 1);
    EXPECT_EQ(Resources::Load<GameObject>("bullet"), bullet);  // cached
    EXPECT_EQ(Resources::Load<Probe>("bullet"), bullet->GetComponent<Probe>());
}

TEST_F(DataTest, NestedTemplatesAndOverridesCarryIntoClones) {
    auto roots = Load(
        R"({"objects": [{"name": "Keeper", "components": [{"type": "Kinds", "prefab": "@Prefabs/Squad"}]}]})");
    GameObject& squad = Instantiate(*roots[0]->GetComponent<Kinds>()->prefab);
    GameObject& lead = Child(squad, "Lead");
    GameObject& second = Child(squad, "Second");
    EXPECT_EQ(squad.name, "Squad(Clone)");
    EXPECT_EQ(lead.GetComponent<Grunt>()->hp, 50);    // overridden by the squad
    EXPECT_EQ(lead.GetComponent<Grunt>()->speed, 4);  // from the soldier template
    EXPECT_EQ(second.GetComponent<Grunt>()->hp, 30);
    // The inactive flag is carried into the clone along with the field values.
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(lead.transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(Child(lead, "Gun").GetComponent<Probe>()->value, 11);  // added to the template's child
    EXPECT_NE(lead.transform().Find("Radio"), nullptr);              // a child the instance adds
    EXPECT_NE(lead.transform().Find("Gun/Muzzle"), nullptr);
    const Kinds& k = *squad.GetComponent<Kinds>();
    // These references sit on the squad's root but point into nested instances, up to two levels
    // below them, so the redirection has to cover the whole copied tree.
    EXPECT_EQ(k.child.get(), &Child(lead, "Gun"));
    EXPECT_EQ(k.probe.get(), Child(lead, "Gun").GetComponent<Probe>());
    EXPECT_EQ(k.childTransform.get(), &Child(second, "Gun/Muzzle").transform());
}

TEST_F(DataTest, ASceneInstanceTakesItsOverridesAndKeepsTheTemplateName) {
    auto roots = LoadScene("plain");
    ASSERT_EQ(roots.size(), 2u);
    GameObject& hero = *roots[1];
    // There is no "(Clone)" suffix here: Instantiate adds that, while loading a scene does not.
    EXPECT_EQ(hero.name, "Hero");
    EXPECT_EQ(hero.GetComponent<Grunt>()->hp, 99);
    EXPECT_EQ(hero.GetComponent<Grunt>()->speed, 4);
    EXPECT_EQ(hero.transform().localPosition(), Vector3(5, 0, 2));
    EXPECT_NE(hero.transform().Find("Gun/Muzzle"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), roots[0]);
}

TEST_F(DataTest, ASceneObjectClonesLikeATemplate) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B", &a.transform());
    GameObject& outside = GameObject::Create("Outside");
    auto& k = a.AddComponent<Kinds>();
    b.AddComponent<Probe>().value = 5;
    k.child = Ref<GameObject>(b);
    k.sibling = Ref<GameObject>(outside);
    k.probes = {b.GetComponent<Probe>()};
    // One list element mixes an inner and an outer reference, so redirection must descend into
    // structs inside lists and decide for each reference separately.
    k.loadouts = {Loadout{Ref<GameObject>(b), Ref<GameObject>(outside), nullptr, 2}};
    k.SetEnabled(false);
    // Deactivating the source before the copy makes the clone start inactive, which holds back
    // Awake until SetActive(true) below. The Probe then records the copied 5.
    a.SetActive(false);
    GameObject& copy = Instantiate(a);
    GameObject& copyB = Child(copy, "B");
    auto& ck = *copy.GetComponent<Kinds>();
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(ck.enabled());
    EXPECT_EQ(ck.child.get(), &copyB);
    EXPECT_EQ(ck.sibling.get(), &outside);
    EXPECT_EQ(ck.probes[0].get(), copyB.GetComponent<Probe>());
    EXPECT_EQ(ck.loadouts[0].Avatar.get(), &copyB);
    EXPECT_EQ(ck.loadouts[0].Bullet.get(), &outside);
    EXPECT_EQ(ck.loadouts[0].count, 2);
    EXPECT_EQ(copyB.GetComponent<Probe>()->value, 5);
    EXPECT_EQ(copyB.GetComponent<Probe>()->awakeValue, -1);  // inactive: not awake yet
    copy.SetActive(true);
    EXPECT_EQ(copyB.GetComponent<Probe>()->awakeValue, 5);
}

}  // namespace
