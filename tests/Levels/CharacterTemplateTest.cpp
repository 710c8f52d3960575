/*
 * Checks the shipped templates for persons, zombies, bullets and the flee marker as plain JSON,
 * without building any object. Each test reads a template, walks to a child by its path, picks a
 * component by its type and compares the fields. The pointers found this way point into the json
 * value read at the top of the test, so that value has to outlive them. Pointers that are used
 * further on are mostly asserted first, which ends the test before a null one is followed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LevelData.h"

using nlohmann::json;
using namespace LevelData;

namespace {

// One row of the table below: the template's path under the assets folder, the tag its root must
// carry and the component type that gives it its behaviour.
struct Figure {
    const char* file;
    const char* tag;
    const char* behaviour;
};

void PrintTo(const Figure& c, std::ostream* os) { *os << c.file; }

// Every person and zombie template: its tag, its behaviour, the animator on "Characters" and the body
// renderer with the bones the animator turns.
class CharacterTemplate : public testing::TestWithParam<Figure> {};

TEST_P(CharacterTemplate, HasTheTagTheRigAndAMover) {
    json t = Read(GetParam().file);
    EXPECT_EQ(t.value("tag", ""), GetParam().tag);
    EXPECT_NE(Comp(t, GetParam().behaviour), nullptr);
    EXPECT_NE(Comp(t, "NavMeshAgent"), nullptr) << "settles on the ground when the spawner drops it";
    // The json is not const, so asking for a missing "children" adds a null there instead of
    // failing. Find answers nullptr for anything that is not an array, and the assertion below
    // reports it.
    const json* chars = Find(t["children"], "Characters");
    ASSERT_NE(chars, nullptr);
    EXPECT_NE(Comp(*chars, "Animator"), nullptr);
    const json* body = Find(t["children"], "Characters/Body");
    ASSERT_NE(body, nullptr);
    const json* skin = Comp(*body, "SkinnedMeshRenderer");
    ASSERT_NE(skin, nullptr);
    // Several parts may hang on one bone and some on none, so the names go into a set and parts
    // without a bone are skipped. The comparison then wants exactly these five, no more and no
    // fewer.
    std::set<std::string> bones;
    for (const auto& part : (*skin)["parts"]) {
        if (part.contains("bone")) bones.insert(part["bone"]);
        // A part names its material by index: with three materials only 0 to 2 are valid.
        ASSERT_LT(part["material"].get<size_t>(), (*skin)["materials"].size());
    }
    EXPECT_EQ(bones, (std::set<std::string>{"./Head", "./ArmL", "./ArmR", "./LegL", "./LegR"}));
    // The bone paths are relative to the body object, so each name must also exist as a direct
    // child of it.
    for (const char* bone : {"Head", "ArmL", "ArmR", "LegL", "LegR"})
        EXPECT_NE(Find((*body)["children"], bone), nullptr);
    // one collider, found first: a bite disables it
    const json& comps = t["components"];
    ASSERT_FALSE(comps.empty());
    // The position in the list matters, not just the presence: the very first component must have
    // a type name containing "Collider".
    EXPECT_NE(comps[0]["type"].get<std::string>().find("Collider"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Templates, CharacterTemplate,
                         testing::Values(Figure{"Resources/police.json", "people", "police"},
                                         Figure{"Resources/zombie.json", "zombie", "zombie"},
                                         Figure{"Prefabs/Infection/people_office.json", "people", "people"},
                                         Figure{"Prefabs/Infection/people_dress.json", "people", "people"},
                                         Figure{"Prefabs/Infection/people_hoodie.json", "people", "people"},
                                         Figure{"Prefabs/Infection/people_elder.json", "people", "people"},
                                         Figure{"Prefabs/Infection/people_jogger.json", "people", "people"},
                                         Figure{"Prefabs/Infection/people_tourist.json", "people", "people"}),
                         [](const testing::TestParamInfo<Figure>& i) {
                             // Test names may not contain slashes or dots, so the folder and the
                             // extension are cut off: "Resources/police.json" becomes "police".
                             std::string n = i.param.file;
                             n = n.substr(n.rfind('/') + 1);
                             return n.substr(0, n.find('.'));
                         });

TEST(CharacterTemplates, CiviliansLookDifferentFromEachOther) {
    std::set<std::string> looks;
    const char* names[] = {"office", "dress", "hoodie", "elder", "jogger", "tourist"};
    for (const char* n : names) {
        json t = Read(std::string("Prefabs/Infection/people_") + n + ".json");
        // The whole material list is turned into text and put in a set. Two civilians with
        // identical lists would collapse into one entry and leave fewer than six. Only materials
        // are compared, not body shapes.
        looks.insert(
            (*Comp(*Find(t["children"], "Characters/Body"), "SkinnedMeshRenderer"))["materials"].dump());
    }
    EXPECT_EQ(looks.size(), std::size(names));
}

TEST(CharacterTemplates, ThePoliceMuzzleSitsInFrontAtChestHeight) {
    json t = Read("Resources/police.json");
    const json& police = *Comp(t, "police");
    EXPECT_EQ(police["firePoint"], "./firePoint");
    const json* muzzle = Find(t["children"], "firePoint");
    ASSERT_NE(muzzle, nullptr);
    // Index 2 is z, the forward direction, and index 1 is the height. The muzzle must sit between
    // 1.0 and 1.8 high.
    EXPECT_GT((*muzzle)["position"][2].get<double>(), 0.5) << "ahead of the officer's own collider";
    EXPECT_GT((*muzzle)["position"][1].get<double>(), 1.0);
    EXPECT_LT((*muzzle)["position"][1].get<double>(), 1.8) << "low enough to meet a zombie";
    // Neither object may even state a rotation, so a template with a rotation of zero fails as
    // well.
    EXPECT_FALSE(t.contains("rotation") || muzzle->contains("rotation"))
        << "shots go along the officer's facing";
    EXPECT_GT(police["atkCD"].get<double>(), 0);
    EXPECT_GT(police["atkDist"].get<double>(), 0);
}

TEST(CharacterTemplates, ABulletThatHitsNothingStillGoes) {
    json t = Read("Resources/bullet.json");
    EXPECT_GT((*Comp(t, "bullet"))["speed"].get<double>(), 0);
    const json* life = Comp(t, "existTime");
    ASSERT_NE(life, nullptr);
    // The lifetime must be set and stay under 10 seconds, since it is what removes a bullet that
    // meets nothing.
    EXPECT_GT((*life)["eTime"].get<double>(), 0);
    EXPECT_LT((*life)["eTime"].get<double>(), 10);
    EXPECT_TRUE((*Comp(t, "SphereCollider"))["isTrigger"].get<bool>());
    EXPECT_TRUE((*Comp(t, "Rigidbody"))["isKinematic"].get<bool>()) << "a moving body reports its contacts";
    EXPECT_NE(t.value("tag", "Untagged"), "people")
        << "bullets must not pass through each other as persons do";
}

TEST(CharacterTemplates, TheFleeMarkerGoesAfterAWhile) {
    json t = Read("Resources/peoplePoint.json");
    const json* life = Comp(t, "existTime");
    ASSERT_NE(life, nullptr);
    // It must last longer than a second, so that it is not gone as soon as it is placed.
    EXPECT_GT((*life)["eTime"].get<double>(), 1);
    EXPECT_FALSE(t.contains("children")) << "only its position matters";
}

}  // namespace
