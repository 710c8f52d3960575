// A tree's revision grows with every change of its shape and with nothing done to another tree: caches of
// one tree (the interface's layout) rely on both.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/Core/Behaviour.h"
#include "TestWorld.h"

namespace {

class Switchable : public Behaviour {};

struct Trees {
    GameObject* root;
    GameObject* child;
    GameObject* grandchild;
    GameObject* other;  // the root of another tree
};

struct Change {
    std::string name;
    std::function<void(Trees&)> apply;
    bool afterFrame = false;  // takes effect at the end of the frame
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class TreeRevision : public testing::TestWithParam<Change> {
protected:
    void SetUp() override {
        t_.root = &GameObject::Create("root");
        t_.child = &GameObject::Create("child", &t_.root->transform());
        t_.grandchild = &GameObject::Create("grandchild", &t_.child->transform());
        t_.grandchild->AddComponent<Switchable>();
        GameObject::Create("sibling", &t_.root->transform());
        t_.other = &GameObject::Create("other");
        GameObject::Create("otherChild", &t_.other->transform());
        world_.Step();
    }
    TestWorld world_;
    Trees t_{};
};

TEST_P(TreeRevision, GrowsAtTheRootOfTheChangedTree) {
    const uint64_t before = t_.root->treeRevision();
    // Read from anywhere in the tree, the root's count.
    EXPECT_EQ(t_.grandchild->treeRevision(), before);
    GetParam().apply(t_);
    if (GetParam().afterFrame) world_.Step();
    EXPECT_GT(t_.root->treeRevision(), before);
}

const Change kChanges[] = {
    {"ObjectCreatedInside", [](Trees& t) { GameObject::Create("new", &t.child->transform()); }},
    {"ObjectDestroyed", [](Trees& t) { Destroy(*t.grandchild); }, true},
    {"Deactivated", [](Trees& t) { t.grandchild->SetActive(false); }},
    {"Reparented", [](Trees& t) { t.grandchild->transform().SetParent(&t.root->transform()); }},
    {"MovedOut", [](Trees& t) { t.grandchild->transform().SetParent(&t.other->transform()); }},
    {"MovedIn", [](Trees& t) { t.other->transform().GetChild(0)->SetParent(&t.child->transform()); }},
    {"SiblingOrder", [](Trees& t) { t.child->transform().SetAsLastSibling(); }},
    {"ComponentAdded", [](Trees& t) { t.child->AddComponent<Switchable>(); }},
    {"ComponentDestroyed", [](Trees& t) { Destroy(*t.grandchild->GetComponent<Switchable>()); }},
    {"ComponentDisabled", [](Trees& t) { t.grandchild->GetComponent<Switchable>()->SetEnabled(false); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TreeRevision, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST(TreeRevisionElsewhere, ChangesToAnotherTreeOrToPlacementLeaveItAlone) {
    TestWorld world;
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& other = GameObject::Create("other");
    GameObject& otherChild = GameObject::Create("otherChild", &other.transform());
    world.Step();
    const uint64_t before = root.treeRevision();

    GameObject::Create("more", &other.transform());
    otherChild.SetActive(false);
    otherChild.AddComponent<Switchable>();
    Destroy(other);
    GameObject::Create("newRoot");
    // Moving, turning and scaling are not changes of shape.
    child.transform().SetLocalPosition({1, 2, 3});
    child.transform().SetLocalScale({2, 2, 2});
    child.SetActive(true);  // already on
    world.Step();

    EXPECT_EQ(root.treeRevision(), before);
}

}  // namespace
