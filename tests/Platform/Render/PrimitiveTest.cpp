// Ready-made shapes: a mesh renderer of the shape and, where one fits, a collider of the same size.
#include <gtest/gtest.h>

#include <ostream>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/Primitive.h"

namespace {

// A row of the table: the primitive to create, the object name it must get and the collider it
// must carry. A null collider states that there must be none, which the test checks as strictly as
// a wrong type.
struct ShapeCase {
    PrimitiveType type;
    const char* name;
    const char* collider;  // the collider's type name, or none
};
// GoogleTest finds this by argument-dependent lookup and prints the shape's name for a failing row
// instead of its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, NamedAfterTheShapeWithItsRendererAndCollider) {
    TestWorld world;
    GameObject& parent = GameObject::Create("Parent");
    GameObject& g = CreatePrimitive(GetParam().type, &parent.transform());
    EXPECT_EQ(g.name, GetParam().name);
    EXPECT_EQ(g.transform().parent(), &parent.transform());
    const auto* renderer = g.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->primitive, GetParam().type);
    const Collider* collider = g.GetComponent<Collider>();
    // The Plane and Cone rows end here, before the code below would dereference a collider that
    // they do not have.
    if (!GetParam().collider) {
        EXPECT_EQ(collider, nullptr);
        return;
    }
    ASSERT_NE(collider, nullptr);
    EXPECT_STREQ(collider->type().name.c_str(), GetParam().collider);
    // The collider covers what is drawn.
    const Bounds drawn = renderer->bounds();
    // Compares sizes only, not centres: the length of the difference vector, so the 0.05 is shared
    // by the three axes together.
    EXPECT_NEAR((collider->bounds().size() - drawn.size()).magnitude(), 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Primitive, PrimitiveShapes,
                         testing::Values(ShapeCase{PrimitiveType::Box, "Box", "BoxCollider"},
                                         ShapeCase{PrimitiveType::Sphere, "Sphere", "SphereCollider"},
                                         ShapeCase{PrimitiveType::Capsule, "Capsule", "CapsuleCollider"},
                                         ShapeCase{PrimitiveType::Plane, "Plane", nullptr},
                                         ShapeCase{PrimitiveType::Cone, "Cone", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveTest, SphereAtTheRootIsHitByARay) {
    TestWorld world;
    EngineModules::InstallAll(world);
    GameObject& g = CreatePrimitive(PrimitiveType::Sphere);
    g.transform().SetPosition({0, 0, 5});
    EXPECT_EQ(g.transform().parent(), nullptr);
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    // The sphere's centre is 5 along the ray and its radius is 0.5, so the near surface is met at
    // 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

}  // namespace
