/*
 * Loads a small scene from JSON text and checks that values written there arrive in the fields of
 * the components they name. SceneFiles::LoadText builds the objects and returns the roots; the
 * test then reaches the components by path or by walking those roots. No frame is stepped in
 * between, so the fields are read as loading left them. The scene text and the expectations form a
 * pair: a value changed in one has to be changed in the other. The last step goes beyond plain
 * fields and runs a button's onClick entry, whose target, component and method are given as text.
 */
#include "BattleWorld.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/UI/Button.h"

namespace {

using BattleData = BattleTest;

// The names the scene and template data use for every battle behaviour and field, in one small scene.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Squad", "components": [ { "type": "PlayerControl" } ], "children": [
    { "name": "Shoot" },
    { "name": "Soldiers", "children": [
      { "name": "soldier0", "components": [
          { "type": "BoxCollider", "isTrigger": true },
          { "type": "SoldierAI", "LeftFirePoint": "./L", "RightFirePoint": "./R", "FireTime": 0.25, "RoleType": 2 },
          { "type": "SoldierCollider" } ],
        "children": [ { "name": "L", "components": [ { "type": "SoldierHideFirePoint" } ] }, { "name": "R" } ] } ] } ] },
  { "name": "Fires", "components": [ { "type": "SoldierFires" } ] },
  { "name": "Bullets", "components": [ { "type": "SoldierBullets" } ] },
  { "name": "Bombs", "components": [ { "type": "SoldierBulletBombs" } ] },
  { "name": "bullet", "active": false, "components": [
      { "type": "SphereCollider", "isTrigger": true, "radius": 0.1 },
      { "type": "SoldierBullet", "BulletTime": 2, "Speed": 25, "Atk": 3, "Effect": "Trace" },
      { "type": "SoldierBulletCollider" }, { "type": "BattlePoolDespawn", "ShowTime": 4 } ] },
  { "name": "flash", "active": false, "components": [ { "type": "SoldierFireFx", "ShowTime": 0.1 } ] },
  { "name": "zombie", "active": false, "components": [
      { "type": "Rigidbody", "freezeRotation": true }, { "type": "CapsuleCollider" },
      { "type": "ZombieAI", "Speed": 1.5, "Hp": 12, "Coin": 2 }, { "type": "ZombieCollider" } ],
    "children": [ { "name": "HpBar", "components": [ { "type": "HpBarUI" } ], "children": [ { "name": "Bar" } ] } ] },
  { "name": "ZombieCreate", "components": [ { "type": "ZombieCreate", "CreateTime": 0.5 } ],
    "children": [ { "name": "Born" }, { "name": "Zombies", "components": [ { "type": "ZombiesBorn" } ] }, { "name": "DeadFxs" } ] },
  { "name": "CreatePeoples", "components": [ { "type": "CreatePeoples", "CreateTime": 3, "Points": ["/Point"] } ],
    "children": [ { "name": "Born" }, { "name": "DeadFxs" } ] },
  { "name": "Point", "components": [ { "type": "CreatePoint" } ] },
  { "name": "people", "active": false, "components": [ { "type": "PeopleAI" } ] },
  { "name": "Ammo", "components": [ { "type": "FireProgress", "Progress": "./Bar", "Warning": "./Warning", "InfiniteUI": "./Infinite" } ],
    "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] }, { "name": "Warning" }, { "name": "Infinite" },
      { "name": "btnInfinite", "components": [ { "type": "Image" }, { "type": "Button",
          "onClick": [ { "target": "/Ammo", "component": "FireProgress", "method": "SetInfinite", "argument": 5.0 } ] } ] } ] }
] })";

TEST_F(BattleData, SceneDataReachesEveryBattleFieldByItsName) {
    std::vector<std::string> errors;
    auto roots = SceneFiles::LoadText(kScene, "battle.json", errors);
    // Every later line relies on the loaded objects, so a failed load stops here and prints the
    // loader's errors.
    ASSERT_TRUE(roots) << testing::PrintToString(errors);

    // "./L" and "./R" are paths relative to the soldier's own object, and they arrive as the
    // transforms of its two children.
    auto* soldier = GameObject::Find("/Squad/Soldiers/soldier0")->GetComponent<SoldierAI>();
    EXPECT_EQ(soldier->LeftFirePoint->gameObject().name, "L");
    EXPECT_EQ(soldier->RightFirePoint->gameObject().name, "R");
    EXPECT_FLOAT_EQ(soldier->FireTime, 0.25f);
    EXPECT_EQ(soldier->RoleType, 2);

    // The bullet is saved inactive and is picked out of the returned roots by name, while the
    // active objects are looked up by path.
    GameObject* bulletObj = nullptr;
    for (GameObject* r : *roots)
        if (r->name == "bullet") bulletObj = r;
    ASSERT_NE(bulletObj, nullptr);
    auto* bullet = bulletObj->GetComponent<SoldierBullet>();
    EXPECT_FLOAT_EQ(bullet->BulletTime, 2);
    EXPECT_FLOAT_EQ(bullet->Speed, 25);
    EXPECT_EQ(bullet->Atk, 3);
    // The enum field is written as the text "Trace" in the scene and must arrive as the matching
    // enumerator.
    EXPECT_EQ(bullet->Effect, EffectType::Trace);
    EXPECT_FLOAT_EQ(bulletObj->GetComponent<BattlePoolDespawn>()->ShowTime, 4);

    GameObject* zombieObj = nullptr;
    for (GameObject* r : *roots)
        if (r->name == "zombie") zombieObj = r;
    // Whole numbers in the text have to suit the field's own type: Hp 12 lands in a float, Coin 2
    // in an integer.
    auto* zombie = zombieObj->GetComponent<ZombieAI>();
    EXPECT_FLOAT_EQ(zombie->Speed, 1.5f);
    EXPECT_FLOAT_EQ(zombie->Hp, 12);
    EXPECT_EQ(zombie->Coin, 2);

    EXPECT_FLOAT_EQ(GameObject::Find("/ZombieCreate")->GetComponent<ZombieCreate>()->CreateTime, 0.5f);
    auto* people = GameObject::Find("/CreatePeoples")->GetComponent<CreatePeoples>();
    EXPECT_FLOAT_EQ(people->CreateTime, 3);
    // "/Point" is a path from the scene's root to an object listed after CreatePeoples, so
    // references can be resolved only once the later objects exist. The size is asserted first
    // because the next line indexes the list.
    ASSERT_EQ(people->Points.size(), 1u);
    EXPECT_EQ(people->Points[0]->name, "Point");

    auto* ammo = GameObject::Find("/Ammo")->GetComponent<FireProgress>();
    // The field's type decides what a path yields: "./Bar" becomes the Image component on that
    // object, while "./Warning" and "./Infinite" become the objects themselves.
    EXPECT_EQ(ammo->Progress->gameObject().name, "Bar");
    EXPECT_EQ(ammo->Warning->name, "Warning");
    EXPECT_EQ(ammo->InfiniteUI->name, "Infinite");
    // The click has to find FireProgress on /Ammo and call SetInfinite with 5.0, all from the
    // names in the scene text. The flag is checked without a step, so the call must take effect at
    // once.
    GameObject::Find("/Ammo/btnInfinite")->GetComponent<Button>()->Click();
    EXPECT_TRUE(ammo->Infinite);
    EXPECT_TRUE(ammo->InfiniteUI->activeSelf());
}

}  // namespace
