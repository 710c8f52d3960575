/*
 * Checks that scene files written as JSON carry their physics settings into live components, that
 * the loaded objects then simulate and clone with those settings, and that a field the component
 * does not know makes the load fail. Three tests read the same fixture through LoadFixture and
 * pick its root objects by name with Named; the last one hands its JSON to the loader directly. A
 * PhysicsTestWorld is built before anything is loaded, because loading creates live game objects.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PhysicsTestWorld.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Physics/Physics.h"

namespace {

// Failures are recorded with EXPECT, which does not stop the function: unreadable text becomes an
// empty string and a refused load becomes an empty list. The test is already marked as failed by
// then, and the caller's size check or Named stops it.
std::vector<GameObject*> LoadFixture(const char* file) {
    auto path =
        std::filesystem::path(OUTBREAK_TEST_FIXTURES) / ".." / "Platform" / "Physics" / "fixtures" / file;
    auto text = Data::ReadFile(path, nullptr);
    EXPECT_TRUE(text.has_value()) << path;
    std::vector<std::string> errors;
    auto roots = SceneFiles::LoadText(text.value_or(""), file, errors);
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    return roots.value_or(std::vector<GameObject*>{});
}

// Looks at the roots only, not at their children, and the first match wins. A missing name throws,
// which GoogleTest reports as a failure of the running test, so callers can use the reference
// without checking it.
GameObject& Named(const std::vector<GameObject*>& roots, const std::string& name) {
    for (GameObject* g : roots)
        if (g->name == name) return *g;
    throw std::runtime_error("no object " + name);
}

TEST(PhysicsData, EveryComponentReadsItsFieldsFromASceneFile) {
    PhysicsTestWorld world;
    auto roots = LoadFixture("physics-components.json");
    ASSERT_EQ(roots.size(), 6u);

    auto* ground = Named(roots, "Ground").GetComponent<BoxCollider>();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->size, Vector3(20, 1, 20));
    EXPECT_FALSE(ground->isTrigger);

    GameObject& crate = Named(roots, "Crate");
    auto* crateBox = crate.GetComponent<BoxCollider>();
    auto* rb = crate.GetComponent<Rigidbody>();
    ASSERT_TRUE(crateBox && rb);
    EXPECT_EQ(crateBox->center, Vector3(0, 0.25f, 0));
    EXPECT_EQ(crateBox->size, Vector3(1, 1.5f, 1));
    EXPECT_FLOAT_EQ(rb->mass, 2.5f);
    EXPECT_FLOAT_EQ(rb->drag, 0.1f);
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.2f);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);

    auto* zone = Named(roots, "Zone").GetComponent<SphereCollider>();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->center, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(zone->radius, 2.5f);

    auto* pole = Named(roots, "Pole").GetComponent<CapsuleCollider>();
    ASSERT_TRUE(pole);
    EXPECT_EQ(pole->center, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(pole->radius, 0.3f);
    EXPECT_FLOAT_EQ(pole->height, 3.0f);
    EXPECT_EQ(pole->direction, 0);
    EXPECT_FALSE(pole->enabled());

    auto* hero = Named(roots, "Hero").GetComponent<CharacterController>();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->center, Vector3(0, 0.9f, 0));
    EXPECT_FLOAT_EQ(hero->radius, 0.4f);
    EXPECT_FLOAT_EQ(hero->height, 1.8f);
    EXPECT_FLOAT_EQ(hero->stepOffset, 0.5f);
    EXPECT_FLOAT_EQ(hero->slopeLimit, 50.0f);
    EXPECT_FLOAT_EQ(hero->skinWidth, 0.05f);
    EXPECT_FLOAT_EQ(hero->minMoveDistance, 0.001f);

    auto* train = Named(roots, "Train").GetComponent<Rigidbody>();
    ASSERT_TRUE(train);
    EXPECT_TRUE(train->isKinematic);
    EXPECT_FALSE(train->useGravity);
}

TEST(PhysicsData, ALoadedSceneSimulatesAsItsDataSays) {
    PhysicsTestWorld world;
    auto roots = LoadFixture("physics-components.json");
    GameObject& crate = Named(roots, "Crate");
    // 100 steps of 0.02 s are two seconds, time for the crate to drop and settle before its height
    // is read.
    world.Step(100);
    // The collider sits 0.25 above the object and is 1.5 high: resting, its bottom is on the ground at y 0.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    // Exact comparison is intended: x and z are frozen by the crate's constraints, so the solver
    // may not add even a rounding error to them.
    EXPECT_EQ(crate.transform().position().x, 0.0f);
    EXPECT_EQ(crate.transform().position().z, 0.0f);
    // The disabled capsule is not in the world: a ray along x at its height meets nothing.
    EXPECT_FALSE(Physics::Raycast(Ray({-3, 0, 0}, {1, 0, 0}), 2.5f).has_value());
    // The controller stands where its data put it, grounded.
    auto* hero = Named(roots, "Hero").GetComponent<CharacterController>();
    // With its centre at 0.9 and a height of 1.8 the capsule's foot is at the object's own y, so a
    // short move downwards presses it against the ground.
    hero->Move({0, -0.1f, 0});
    EXPECT_TRUE(hero->isGrounded());
}

TEST(PhysicsData, ClonesCopyEveryField) {
    PhysicsTestWorld world;
    auto roots = LoadFixture("physics-components.json");
    GameObject& copy = Instantiate(Named(roots, "Pole"));
    auto* pole = copy.GetComponent<CapsuleCollider>();
    ASSERT_TRUE(pole);
    EXPECT_EQ(pole->center, Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(pole->radius, 0.3f);
    EXPECT_FLOAT_EQ(pole->height, 3.0f);
    EXPECT_EQ(pole->direction, 0);
    GameObject& crate = Instantiate(Named(roots, "Crate"));
    // The mask as a plain number: the crate's FreezePositionX and FreezePositionZ together.
    EXPECT_EQ(crate.GetComponent<Rigidbody>()->constraints, 10);
    EXPECT_FLOAT_EQ(crate.GetComponent<Rigidbody>()->mass, 2.5f);
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->freezeRotation);
}

TEST(PhysicsData, UnknownFieldsAreRefusedWithTheirPointer) {
    PhysicsTestWorld world;
    std::vector<std::string> errors;
    auto roots = SceneFiles::LoadText(
        R"({"objects": [{"name": "P", "components": [{"type": "CapsuleCollider", "axis": 2}]}]})", "bad.json",
        errors);
    // One unknown field refuses the whole load; no object is handed back without its component.
    EXPECT_FALSE(roots.has_value());
    ASSERT_EQ(errors.size(), 1u);
    // Only the JSON pointer is searched for, so the wording around it can change freely.
    EXPECT_NE(errors[0].find("/objects/0/components/0/axis"), std::string::npos) << errors[0];
}

}  // namespace
