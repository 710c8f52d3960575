#include <set>
#include <string>
#include <vector>

#include "InfectionWorld.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace {

class Spawner : public InfectionTest {
protected:
    // Runs a level's population in and returns what the day manager was told (-1: never told).
    int PopulationFor(int day, std::vector<int> civilians, std::vector<int> officers,
                      std::vector<std::string> looks = {"civilian"}) {
        PlayerPrefs::SetInt("day", day);
        Player();
        Joystick();
        level = Manager(std::move(civilians), std::move(officers), std::move(looks));
        world.Step();  // the day manager's first frame freezes the player
        for (int i = 0; i < 600 && !EngineParts::JoystickActive(GameObject::FindWithTag("Joystick")); ++i)
            world.Step();
        if (!EngineParts::JoystickActive(GameObject::FindWithTag("Joystick"))) return -1;
        return level.manager->peopleLeft();
    }
    // The index the spawner wrote to the log when the day is beyond its table, or -1.
    static int LoggedIndex() {
        for (const Log::Line& l : Log::Captured())
            if (l.level == Log::Level::Info && !l.text.empty() &&
                l.text.find_first_not_of("0123456789") == std::string::npos)
                return std::stoi(l.text);
        return -1;
    }
    Level level;
};

// Entry i of each table places i civilians, so the count tells which entry a day used.
std::vector<int> Identity(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

struct IndexCase {
    int tableLength;
    int day;
    int lowest, highest;  // the entries the day may use
    bool drawn;           // beyond the table: the entry is drawn and logged
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << "table of " << c.tableLength << ", day " << c.day;
}

class SpawnerIndex : public Spawner, public testing::WithParamInterface<IndexCase> {};

TEST_P(SpawnerIndex, DayPicksItsTableEntry) {
    const IndexCase& c = GetParam();
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        world.DestroyAll(false);
        world.Step();
        Log::ClearCapture();
        Random::InitState(seed);
        const int count =
            PopulationFor(c.day, Identity(c.tableLength), std::vector<int>(size_t(c.tableLength), 0));
        EXPECT_GE(count, c.lowest) << "seed " << seed;
        EXPECT_LE(count, c.highest) << "seed " << seed;
        if (c.drawn)
            EXPECT_EQ(LoggedIndex(), count) << "seed " << seed;
        else
            EXPECT_EQ(LoggedIndex(), -1) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Infection, SpawnerIndex,
                         testing::Values(IndexCase{10, 1, 1, 1, false}, IndexCase{10, 9, 9, 9, false},
                                         IndexCase{10, 10, 4, 9, true}, IndexCase{10, 25, 4, 9, true},
                                         IndexCase{5, 4, 4, 4, false}, IndexCase{5, 5, 4, 4, true},
                                         IndexCase{5, 40, 4, 4, true}),
                         [](const auto& info) {
                             return "length" + std::to_string(info.param.tableLength) + "_day" +
                                    std::to_string(info.param.day);
                         });

TEST_F(Spawner, LaterDaysDrawEveryLaterEntryAnewAtEachLoad) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        world.DestroyAll(false);
        world.Step();
        Random::InitState(seed);
        seen.insert(PopulationFor(12, Identity(10), std::vector<int>(10, 0)));
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7, 8, 9}));
}

TEST_F(Spawner, CiviliansComeFirstOnePerTwentiethOfASecondInsideTheSquare) {
    PlayerPrefs::SetInt("day", 1);
    Player();
    Joystick();
    level = Manager({0, 3}, {0, 2});
    world.Step();  // begin(): the first civilian is placed at once
    EXPECT_EQ(level.spawner->transform().childCount(), 1);
    Run(0.19f);
    EXPECT_FALSE(EngineParts::JoystickActive(GameObject::FindWithTag("Joystick")));
    Run(0.1f);
    ASSERT_TRUE(EngineParts::JoystickActive(GameObject::FindWithTag("Joystick")));
    EXPECT_EQ(level.manager->peopleLeft(), 5);
    const Transform& spawner = level.spawner->transform();
    ASSERT_EQ(spawner.childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const GameObject& p = spawner.GetChild(i)->gameObject();
        EXPECT_EQ(p.GetComponent<people>() != nullptr, i < 3) << "child " << i;
        EXPECT_EQ(p.GetComponent<police>() != nullptr, i >= 3) << "child " << i;
        EXPECT_TRUE(p.GetComponent<people>() ? p.GetComponent<people>()->beginDO
                                             : p.GetComponent<police>()->beginDO);
        const Vector3 at = p.transform().position();
        EXPECT_EQ(at.x, float(int(at.x)));
        EXPECT_GE(at.x, -19);
        EXPECT_LE(at.x, 18);
        EXPECT_GE(at.z, -19);
        EXPECT_LE(at.z, 18);
        EXPECT_EQ(at.y, 0);
    }
}

TEST_F(Spawner, PersonsStillHighAfterTheirWaitAreDroppedAndNotCounted) {
    const int count = PopulationFor(1, {0, 3}, {0, 2}, {"floater"});
    EXPECT_EQ(count, 2);  // the officers settle, the floating civilians do not
    world.Step();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("people").size(), 2u);
    for (GameObject* p : GameObject::FindGameObjectsWithTag("people"))
        EXPECT_NE(p->GetComponent<police>(), nullptr);
}

TEST_F(Spawner, EmptyEntryReportsFromInsideBegin) {
    PlayerPrefs::SetInt("day", 2);
    Player();
    Joystick();
    level = Manager({0, 4, 0, 1, 1}, {0, 0, 0, 1, 1});
    world.Step();
    EXPECT_EQ(PlaysSoFar().count,
              1);  // createOver ran, before the rest of the first frame froze the player again
    EXPECT_FALSE(EngineParts::JoystickActive(GameObject::FindWithTag("Joystick")));
    EXPECT_EQ(level.manager->peopleLeft(), 0);
}

TEST_F(Spawner, ShortTablesLogAndCountMissingEntriesAsNobody) {
    EXPECT_EQ(PopulationFor(2, {0, 1, 1}, {0}), 1);  // the police table has no entry for day 2
    EXPECT_TRUE(LoggedError("population table has no entry 2"));
    world.DestroyAll(false);
    world.Step();
    Log::ClearCapture();
    // Beyond a table of 3 the day draws entry 4, which neither table has: nobody comes, the day
    // stays frozen, nothing reads out of bounds.
    EXPECT_EQ(PopulationFor(5, {0, 1, 1}, {0}), -1);
    EXPECT_TRUE(LoggedError("population table has no entry 4"));
}

}  // namespace
