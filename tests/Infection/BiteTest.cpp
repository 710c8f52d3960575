/*
 * Hands colliders straight to the player's trigger handler, without physics, and follows a bite
 * through the joystick's speed, the level's count, the fired triggers and the zombies made. SetUp
 * gives the joystick speed 3 and counts in ten persons by hand, so 3 means untouched, 0 means
 * frozen and 5 means released after a bite. Time moves only through Run and Step, which is why
 * effects read right after Touch are the immediate ones.
 */
#include <vector>

#include "InfectionWorld.h"

namespace {

// The player's zombie biting, on a level whose population is in place (ten persons counted).
class PlayerBite : public InfectionTest {
protected:
    void SetUp() override {
        InfectionTest::SetUp();
        player = &Player();
        stick = &Joystick(3);
        level = Manager({0, 0}, {0, 0});
        world.Step();
        level.manager->createOver(10);
        // Comes after the step because the level's first frame moves the player to a start point.
        player->transform().SetPosition({});
    }
    float Speed() const { return EngineParts::MoveSpeed(&stick->gameObject()); }
    // Adds a sphere only where the object has no collider yet, since the handler takes a collider
    // and not an object.
    void Touch(GameObject& other) {
        if (!other.GetComponent<Collider>()) other.AddComponent<SphereCollider>();
        player->GetComponent<playerControl>()->OnTriggerEnter(*other.GetComponent<Collider>());
    }
    static std::vector<zombie*> MadeZombies() {
        std::vector<zombie*> out;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("zombie"))
            out.push_back(g->GetComponent<zombie>());
        return out;
    }
    GameObject* player = nullptr;
    VirtualJoystick* stick = nullptr;
    Level level;
    TriggerLog triggers;
};

TEST_F(PlayerBite, BiteFreezesForAThirdOfASecondThenSpeedIsFive) {
    GameObject& person = Person("civilian", {0.5f, 0, 0});
    Ref<GameObject> bitten = person;
    world.Step();
    Touch(person);
    EXPECT_EQ(Speed(), 0);
    EXPECT_EQ(level.manager->peopleLeft(), 9);  // counted off at once
    EXPECT_EQ(person.tag(), "Untagged");
    EXPECT_EQ(triggers.Of(*player, "atk"), 1);
    EXPECT_EQ(triggers.Of(person, "hit"), 1);
    // The two runs bracket the release: at 0.28 s nothing has changed, at 0.33 s the speed is back
    // and a zombie stands where the person was.
    Run(0.28f);
    EXPECT_EQ(Speed(), 0);
    EXPECT_TRUE(MadeZombies().empty());
    Run(0.05f);
    EXPECT_EQ(Speed(), 5);  // whatever the scene configured before
    EXPECT_FALSE(bitten);
    ASSERT_EQ(MadeZombies().size(), 1u);
    EXPECT_EQ(MadeZombies()[0]->target.get(), &player->transform());  // follows the player first
    EXPECT_EQ(MadeZombies()[0]->transform().position(), Vector3(0.5f, 0, 0));
}

// The second bite does not extend the freeze, yet each bite keeps its own delay for its zombie:
// one exists at 0.32 s, two at 0.42 s.
TEST_F(PlayerBite, TwoBitesATenthApartFreeThePlayerAThirdAfterTheFirst) {
    GameObject& first = Person("civilian", {0.5f, 0, 0});
    GameObject& second = Person("police", {-0.5f, 0, 0});
    Touch(first);
    Run(0.1f);
    Touch(second);
    EXPECT_EQ(Speed(), 0);
    Run(0.22f);  // 0.32 after the first bite, 0.22 after the second
    EXPECT_EQ(Speed(), 5);
    EXPECT_EQ(MadeZombies().size(), 1u);
    Run(0.1f);
    EXPECT_EQ(Speed(), 5);
    EXPECT_EQ(MadeZombies().size(), 2u);
    EXPECT_EQ(level.manager->peopleLeft(), 8);
}

TEST_F(PlayerBite, BittenOfficerStopsFiringAtOnce) {
    GameObject& officer = Person("police", {0.5f, 0, 0});
    police& cop = *officer.GetComponent<police>();
    cop.beginDO = true;
    Touch(officer);
    EXPECT_TRUE(cop.bitten());
}

TEST_F(PlayerBite, TouchingZombiesBulletsOrSceneryDoesNothing) {
    zombie& z = Zombie({1, 0, 0});
    GameObject& shot = Instantiate(*Resources::Load<GameObject>("bullet"), {2, 0, 0}, Quaternion::identity());
    GameObject& wall = GameObject::Create("wall");
    for (GameObject* other : {&z.gameObject(), &shot, &wall}) Touch(*other);
    EXPECT_EQ(Speed(), 3);
    EXPECT_EQ(level.manager->peopleLeft(), 10);
    EXPECT_EQ(triggers.Of(*player, "atk"), 0);
}

TEST_F(PlayerBite, AlreadyBittenPersonCannotBeBittenAgain) {
    GameObject& person = Person("civilian", {0.5f, 0, 0});
    Touch(person);
    Touch(person);
    EXPECT_EQ(level.manager->peopleLeft(), 9);
}

}  // namespace
