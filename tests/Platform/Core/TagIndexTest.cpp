/*
 * Checks how objects are found by tag: as a list, as the first one, and as the nearest to a point
 * within a reach. Lists follow creation order and leave out inactive and destroyed objects,
 * whatever the order of tagging. The nearest search is compared with a plain walk over the tagged
 * list while a seeded random crowd moves, changes tags, and loses and gains members. Further tests
 * cover objects carried by a parent and positions that are not finite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "TestWorld.h"

namespace {

// Comparing names lets a failed check print readable lists where pointers would show only
// addresses.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (GameObject* o : objects) out.push_back(o->name);
    return out;
}

using Names_ = std::vector<std::string>;

TEST(TagIndex, ListsKeepCreationOrderWhateverOrderTheTagsCameIn) {
    TestWorld world;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    GameObject& d = GameObject::Create("d");
    // The tags arrive as d, b, c, a, so a list that merely appended would come out in that order.
    d.SetTag("zombie");
    b.SetTag("zombie");
    c.SetTag("zombie");
    a.SetTag("zombie");
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("zombie")), (Names_{"a", "b", "c", "d"}));
    EXPECT_EQ(GameObject::FindWithTag("zombie"), &a);

    // Retagged away and back: it returns to its place, not to the end.
    b.SetTag("people");
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("zombie")), (Names_{"a", "c", "d"}));
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("people")), (Names_{"b"}));
    b.SetTag("zombie");
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("zombie")), (Names_{"a", "b", "c", "d"}));
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("people").empty());
}

TEST(TagIndex, InactiveAndDestroyedObjectsAreLeftOutAndDestroyedOnesLeaveTheList) {
    TestWorld world;
    GameObject& parent = GameObject::Create("parent");
    // The child of an untagged parent, so it drops out and comes back through the parent's state
    // alone.
    GameObject& a = GameObject::Create("a", &parent.transform());
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    for (GameObject* g : {&a, &b, &c}) g->SetTag("people");

    parent.SetActive(false);
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("people")), (Names_{"b", "c"}));
    parent.SetActive(true);

    // Only marks b for removal. It has to be missing from the lookup at once, and still be missing
    // after the frame that removes it.
    Destroy(b);
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("people")), (Names_{"a", "c"}))
        << "pending destruction";
    world.Step();
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("people")), (Names_{"a", "c"}));
    Destroy(parent);
    world.Step();
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("people")), (Names_{"c"})) << "gone with its parent";
    // A new object is listed after the survivors even when it takes a freed slot.
    GameObject& e = GameObject::Create("e");
    e.SetTag("people");
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("people")), (Names_{"c", "e"}));
    EXPECT_EQ(GameObject::FindWithTag("people"), &c);
}

TEST(TagIndex, UntaggedObjectsAreFoundByWalkingTheWorld) {
    TestWorld world;
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    b.SetTag("Player");
    GameObject& c = GameObject::Create("c");
    // Nobody has tagged a and c: this is the tag an object starts with.
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Untagged")), (Names_{"a", "c"}));
    b.SetTag("Untagged");
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Untagged")), (Names_{"a", "b", "c"}));
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    a.SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
    // b and c both stand at the origin, equally near, and a now has another tag. The tie goes to
    // the one created first.
    EXPECT_EQ(GameObject::FindNearestWithTag("Untagged", {0, 0, 0}, 1), &b) << "b was made before c";
    c.transform().SetPosition({0.5f, 0, 0});
    // c is 0.1 away and b 0.4, squared 0.01 and 0.16. Both are within the reach of 1, so nearness
    // decides and not creation order.
    EXPECT_EQ(GameObject::FindNearestWithTag("Untagged", {0.4f, 0, 0}, 1), &c);
}

// What the characters' searches did before the grid: every active object with the tag in creation
// order, keeping the first one strictly nearer.
GameObject* BruteNearest(const char* tag, Vector3 here, float reach) {
    // The reference answer for the grid. The reach is a squared distance, compared without taking
    // a root: 4 takes in what is less than 2 units away. The result is nullptr when nothing
    // qualifies.
    GameObject* best = nullptr;
    float bestD2 = std::numeric_limits<float>::infinity();
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) {
        const float d2 = (g->transform().position() - here).sqrMagnitude();
        // Both comparisons are strict, so among equals the first created stays, and an object
        // exactly at the reach is left out. A NaN distance fails them and is passed over.
        if (d2 < bestD2 && d2 < reach) best = g, bestD2 = d2;
    }
    return best;
}

struct CrowdCase {
    const char* name;
    int people;
    float spread;  // half the side of the square they stand in
    bool onAGrid;  // whole-unit places: many equally near
};
void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }

class NearestWithTag : public testing::TestWithParam<CrowdCase> {};

TEST_P(NearestWithTag, TheGridFindsWhatAWalkOverEveryoneFinds) {
    const CrowdCase& c = GetParam();
    TestWorld world;
    // The fixed seed gives the same crowd and the same queries in each run, so a failing round can
    // be repeated.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-c.spread, c.spread);
    auto place = [&] {
        // Rounding to whole units puts many objects at equal distances, which puts the tie rule to
        // work. Otherwise heights from 0 to 2 make the third coordinate count as well.
        if (c.onAGrid) return Vector3(std::round(coord(rng)), 0, std::round(coord(rng)));
        return Vector3(coord(rng), std::uniform_real_distribution<float>(0, 2)(rng), coord(rng));
    };
    std::vector<GameObject*> crowd;
    for (int i = 0; i < c.people; ++i) {
        GameObject& g = GameObject::Create("p" + std::to_string(i));
        // Numbers 0, 3, 6 and so on become zombies: 20 of 60, which leaves 40 for the searches to
        // find.
        g.SetTag(i % 3 == 0 ? "zombie" : "people");
        g.transform().SetPosition(place());
        crowd.push_back(&g);
    }
    // Squared distances, as in BruteNearest: 0.5 reaches about 0.7 units, 400 reaches 20, and
    // infinity sets no bound.
    const float reaches[] = {0.5f, 4, 25, 36, 400, std::numeric_limits<float>::infinity()};
    int found = 0;
    for (int round = 0; round < 6; ++round) {
        for (int q = 0; q < 60; ++q) {
            const Vector3 here = place();
            for (float reach : reaches) {
                GameObject* expected = BruteNearest("people", here, reach);
                ASSERT_EQ(GameObject::FindNearestWithTag("people", here, reach), expected)
                    << "round " << round << " at " << here.x << ", " << here.z << " reach " << reach;
                // Counts the queries that have an answer. Without the check at the end, the test
                // could pass with both searches returning nullptr throughout.
                found += expected != nullptr;
            }
        }
        // The crowd moves, some switch sides, some go away, some new ones come: the grid follows.
        for (GameObject* g : crowd) {
            if (!g) continue;
            // Six rolls in ten move the object, one switches its tag and one its active state; 8
            // and 9 leave it as it was.
            const int roll = int(rng() % 10);
            if (roll < 6)
                g->transform().SetPosition(place());
            else if (roll == 6)
                g->SetTag(g->tag() == "people" ? "zombie" : "people");
            else if (roll == 7)
                g->SetActive(!g->activeSelf());
        }
        // Rounds 1, 3 and 5 destroy the object at that index and add a new one at the end. The
        // slot is set to null, not erased, so the other indices keep their meaning and the loop
        // above skips it.
        if (round % 2 == 1) {
            Destroy(*crowd[size_t(round)]);
            crowd[size_t(round)] = nullptr;
            GameObject& g = GameObject::Create("late");
            g.SetTag("people");
            g.transform().SetPosition(place());
            crowd.push_back(&g);
        }
        // Carries out the pending destruction, so the next round searches a world from which the
        // object has really gone.
        world.Step();
    }
    EXPECT_GT(found, 0);
}

// The spread is half a side: 60 objects on a square of 120 units often leave the small reaches
// empty, while 300 on one of 24 units give many candidates.
INSTANTIATE_TEST_SUITE_P(Crowds, NearestWithTag,
                         testing::Values(CrowdCase{"sparseTown", 60, 60, false},
                                         CrowdCase{"denseSquare", 300, 12, false},
                                         CrowdCase{"wholeUnitTies", 200, 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NearestWithTag, ObjectsMovedWithTheirParentAreFoundWhereTheyAreNow) {
    TestWorld world;
    GameObject& bus = GameObject::Create("bus");
    GameObject& rider = GameObject::Create("rider", &bus.transform());
    rider.SetTag("people");
    GameObject& walker = GameObject::Create("walker");
    walker.SetTag("people");
    walker.transform().SetPosition({10, 0, 0});
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {0, 0, 0}, 4), &rider);
    // Moves only the bus. The rider's own transform is not touched, so the search has to notice
    // the change through the parent, and without a frame in between.
    bus.transform().SetPosition({100, 0, 100});
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {0, 0, 0}, 4), nullptr);
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {100, 0, 101}, 4), &rider);
    // The walker is at a squared distance of 100, the rider now at 20000, so only the walker is
    // within 200.
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {0, 0, 0}, 200), &walker);
}

TEST(NearestWithTag, PlacesThatAreNotFiniteNeverCount) {
    TestWorld world;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject& lost = GameObject::Create("lost");
    lost.SetTag("people");
    lost.transform().SetPosition({nan, 0, 0});
    GameObject& far = GameObject::Create("far");
    far.SetTag("people");
    // Far away but finite: the squared distance of about 9e20 still fits a float and lies below an
    // infinite reach.
    far.transform().SetPosition({3e10f, 0, 0});
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {0, 0, 0}, inf), &far);
    // A NaN position or reach makes the comparisons false, and no squared distance is below a
    // reach of 0, so these three find nobody.
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {nan, 0, 0}, inf), nullptr);
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {0, 0, 0}, nan), nullptr);
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {0, 0, 0}, 0), nullptr);
    // Back at a finite place, the object is found again; its time at NaN has not put it out of the
    // search for good.
    lost.transform().SetPosition({1, 0, 0});
    EXPECT_EQ(GameObject::FindNearestWithTag("people", {0, 0, 0}, 4), &lost);
}

}  // namespace
