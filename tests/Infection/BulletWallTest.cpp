/*
 * Flies the bullet prefab through real physics steps and watches whether it survives what it
 * meets. Shot adds the trigger box and kinematic body, and a Ref to the bullet turns false once it
 * is destroyed.
 */
#include "Infection/bullet.h"
#include "InfectionWorld.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Physics/Rigidbody.h"

namespace {

// Bullets on the real physics: a kinematic body carries the trigger, the level's walls are plain
// static boxes.
class BulletOnPhysics : public InfectionTest {
protected:
    void SetUp() override {
        InfectionTest::SetUp();
        EngineModules::InstallAll(world);
    }
    GameObject& Shot(Vector3 at) {
        GameObject& b = Instantiate(*Resources::Load<GameObject>("bullet"), at, Quaternion::identity());
        auto& box = b.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {0.2f, 0.2f, 0.4f};
        auto& rb = b.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        return b;
    }
};

TEST_F(BulletOnPhysics, WallEndsTheBulletWhereItMeetsIt) {
    GameObject& wall = GameObject::Create("wall");
    wall.transform().SetPosition({0, 0, 5});
    wall.AddComponent<BoxCollider>().size = {10, 3, 0.5f};
    Ref<GameObject> shot = Shot({0, 0, 0});
    float lastZ = 0;
    // Reads the position before each step, because a bullet that hits is gone afterwards. The
    // wall's near face is at 5 - 0.25 = 4.75 and the bullet reaches 0.2 ahead of its centre, so
    // contact starts near 4.55, inside the accepted 3.5 to 5.5.
    for (int i = 0; i < 60 && shot; ++i) {
        lastZ = shot->transform().position().z;
        world.Step();
    }
    EXPECT_FALSE(shot);
    EXPECT_GT(lastZ, 3.5f);
    EXPECT_LT(lastZ, 5.5f);
}

TEST_F(BulletOnPhysics, CivilianInTheWayIsPassedThrough) {
    GameObject& civilian = Person("civilian", {0, 0, 3});
    // Made solid like the wall, so that only being a person can let the bullet through.
    civilian.GetComponent<SphereCollider>()->isTrigger = false;
    Ref<GameObject> shot = Shot({0, 0, 0});
    world.Step(20);  // 6.7 units: through the civilian
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->transform().position().z, 6);
}

}  // namespace
