#include <gtest/gtest.h>

#include "TestWorld.h"

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathConventions, EulerAnglesTurnTheAxesAsTheGameExpects) {
    struct Case {
        Vector3 euler, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // positive yaw turns +z towards +x
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // positive pitch looks down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},  // z first, then y: up stays up under the yaw
    };
    for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

TEST(MathConventions, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 0, 300}, {0, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.01f)
            << ToString(e) << " -> " << ToString(back);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(MathConventions, HeadingOnTheGroundPlane) {
    struct Case {
        Vector3 dir;
        float heading;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, 270}, {{1, 5, 1}, 45}};
    for (const Case& c : cases) EXPECT_NEAR(Math::Heading(c.dir), c.heading, 1e-4f);
}

TEST(MathConventions, LookRotationSlerpAndLerp) {
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::forward(), Vector3::right());
    ExpectNear(look * Vector3::up(), Vector3::up());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    Quaternion lerp = Quaternion::Lerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(lerp.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Dot(lerp, lerp), 1.0f, 1e-5f);
    // Looking straight up must still give a valid rotation.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Transforms, WorldPlacementComposesThroughTheHierarchy) {
    TestWorld world;
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), Vector3::right());
    parent.transform().Translate({0, 0, 1});  // along its own forward, +x
    ExpectNear(child.transform().position(), {13, 0, 0});
    child.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {0, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
}

TEST(Transforms, SetParentKeepsOrResetsWorldPlacement) {
    TestWorld world;
    GameObject& a = GameObject::Create("a");
    a.transform().SetPosition({5, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition({5, 0, 3});
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {5, 0, 3});
    ExpectNear(b.transform().localPosition(), {-3, 0, 0});
    GameObject& c = GameObject::Create("c");
    c.transform().SetLocalPosition({0, 0, 1});
    c.transform().SetParent(&a.transform(), false);
    ExpectNear(c.transform().position(), {6, 0, 0});
    b.transform().SetParent(nullptr);
    ExpectNear(b.transform().position(), {5, 0, 3});
}

TEST(Transforms, LookAtFacesTheTarget) {
    TestWorld world;
    GameObject& g = GameObject::Create("g");
    g.transform().SetPosition({1, 0, 1});
    g.transform().LookAt(Vector3{1, 0, -5});
    ExpectNear(g.transform().forward(), Vector3::back());
}

TEST(Transforms, ChildrenKeepTheirOrderAndFindSeesInactiveOnes) {
    TestWorld world;
    GameObject& root = GameObject::Create("Canvas");
    GameObject& main = GameObject::Create("Main", &root.transform());
    GameObject& money = GameObject::Create("money", &main.transform());
    GameObject& text = GameObject::Create("Text", &money.transform());
    GameObject& other = GameObject::Create("other", &main.transform());
    money.SetActive(false);
    EXPECT_EQ(root.transform().Find("Main/money/Text"), &text.transform());
    EXPECT_EQ(root.transform().Find("Main/nothing"), nullptr);
    EXPECT_EQ(main.transform().GetChild(0), &money.transform());
    other.transform().SetSiblingIndex(0);
    EXPECT_EQ(main.transform().GetChild(0), &other.transform());
    EXPECT_EQ(money.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(text.transform().Path(), "/Canvas/Main/money/Text");
    EXPECT_FALSE(text.activeInHierarchy());
    EXPECT_EQ(GameObject::Find("/Canvas/Main/other"), &other);
    EXPECT_EQ(GameObject::Find("/Canvas/Main/money/Text"), nullptr) << "Find sees active objects only";
}

TEST(Transforms, ReparentingUnderAnInactiveParentDeactivates) {
    TestWorld world;
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    GameObject& g = GameObject::Create("g");
    g.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(g.activeInHierarchy());
    g.transform().SetParent(nullptr);
    EXPECT_TRUE(g.activeInHierarchy());
    // A parent cannot become its own descendant.
    hidden.transform().SetParent(&g.transform());
    g.transform().SetParent(&hidden.transform());
    EXPECT_EQ(g.transform().parent(), nullptr);
}

}  // namespace

// A child placed in world space after its parent moved lands there, however often it was placed before.
TEST(Transforms, PlacingAChildInWorldSpaceFollowsTheParentsLatestMove) {
    TestWorld world;
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    child.transform().SetPosition({1, 2, 3});
    parent.transform().SetPosition({-5, 1, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetPosition({1, 2, 3});
    EXPECT_NEAR((child.transform().position() - Vector3(1, 2, 3)).magnitude(), 0, 1e-5f);
    EXPECT_NEAR((child.transform().localPosition() - Vector3(3, 0.5f, 1.5f)).magnitude(), 0, 1e-5f);
}
