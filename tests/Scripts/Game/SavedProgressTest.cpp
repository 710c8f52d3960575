#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Core/TestWorld.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/DefendGame/SoldierHeadUI.h"
#include "Scripts/DefendGame/SoldierUI.h"
#include "Scripts/Game/UI/GameUI.h"

namespace {

using Prefs = std::vector<std::pair<std::string, int>>;

// Counts how often the roster is asked to refresh.
class FakeRoster : public SoldierHeadUI {
public:
    int refreshes = 0;
    void Refresh() override { ++refreshes; }
};

struct ProgressCase {
    // Free text in the first table, whose cases are named by index. The limits table uses it as
    // the gtest name, so there it has to be one word and unique.
    const char* label;
    Prefs before;
    std::function<void()> act;
    // Listed in key order, not in order of writing: "kill" stands before "level" even where the
    // level was stored first.
    Prefs after;  // the whole store
    // True means exactly one refresh, false none at all.
    bool refreshesRoster = false;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.label; }

class SavedProgress : public testing::TestWithParam<ProgressCase> {};

// The store is compared as a whole, so a call that writes an extra key fails, and so does a getter
// that saves its default.
TEST_P(SavedProgress, AccessorsActOnTheStoreAlone) {
    const ProgressCase& c = GetParam();
    TestWorld world;
    for (const auto& [key, value] : c.before) PlayerPrefs::SetInt(key, value);
    FakeRoster roster;
    // Registered through a static member, so it is taken out again after the call, before the
    // local roster ends and the next case begins.
    GameUI::SoldierUI = &roster;
    c.act();
    GameUI::SoldierUI = nullptr;
    EXPECT_EQ(PlayerPrefs::All(), c.after) << c.label;
    EXPECT_EQ(roster.refreshes, c.refreshesRoster ? 1 : 0) << c.label;
}

// A hero's detail panel without its interface: only its store accessors matter here.
std::shared_ptr<SoldierUI> Panel(int index) { return SoldierUI::Create(nullptr, index, nullptr, nullptr); }

// The refresh is one-sided: spending coins and gaining people ask for it, while gaining coins and
// spending people do not. Nothing stops at zero either, so spending 30 of 20 coins leaves -10.
INSTANTIATE_TEST_SUITE_P(
    GameUI, SavedProgress,
    testing::Values(
        ProgressCase{"fresh defaults",
                     {},
                     [] {
                         // Level starts at 1 and the other counters at 0. These defaults come from
                         // the getters alone, as the store stays empty.
                         EXPECT_EQ(GameUI::GetLevel(), 1);
                         EXPECT_EQ(GameUI::GetCoin(), 0);
                         EXPECT_EQ(GameUI::GetPeople(), 0);
                         EXPECT_EQ(GameUI::GetKill(), 0);
                         EXPECT_FALSE(GameUI::GetSoldier(0));
                         EXPECT_EQ(SoldierUI::GetLevel(3), 1);
                         EXPECT_EQ(SoldierUI::GetCoin(3), 50);
                     },
                     {}},
        ProgressCase{"kill below zero", {}, [] { GameUI::DecKill(1); }, {{"kill", -1}}},
        ProgressCase{"coins below zero refresh the roster",
                     {{"coin", 20}},
                     [] { GameUI::DecCoin(30); },
                     {{"coin", -10}},
                     true},
        ProgressCase{"coins added, no refresh", {{"coin", 20}}, [] { GameUI::AddCoin(5); }, {{"coin", 25}}},
        ProgressCase{
            "people added refresh the roster", {}, [] { GameUI::AddPeople(3); }, {{"people", 3}}, true},
        ProgressCase{
            "people spent, no refresh", {{"people", 50}}, [] { GameUI::DecPeople(50); }, {{"people", 0}}},
        ProgressCase{"kill target and level",
                     {{"level", 4}},
                     [] {
                         GameUI::SetKill(12);
                         GameUI::DecKill(2);
                         GameUI::SetLevel(GameUI::GetLevel() + 1);
                     },
                     {{"kill", 10}, {"level", 5}}},
        ProgressCase{"unlocking a soldier",
                     {},
                     [] {
                         // Stores the index itself as the value, 2 under "soldier2", and leaves
                         // the other soldiers locked.
                         GameUI::SetSoldier(2);
                         EXPECT_TRUE(GameUI::GetSoldier(2));
                         EXPECT_FALSE(GameUI::GetSoldier(3));
                     },
                     {{"soldier2", 2}}},
        ProgressCase{"a panel stores its own hero's level",
                     {},
                     [] {
                         // The setter belongs to a panel and writes under that panel's index,
                         // while the getters are static and take the index. Hero 0 therefore stays
                         // at the default level.
                         Panel(1)->SetLevel(4);
                         EXPECT_EQ(SoldierUI::GetLevel(1), 4);
                         // The price is 50 for each level, so level 4 costs 200. A product too
                         // large for an int stops at INT_MAX, as in the limits table, where the
                         // level is INT_MAX / 10.
                         EXPECT_EQ(SoldierUI::GetCoin(1), 200);
                         EXPECT_EQ(SoldierUI::GetLevel(0), 1);
                     },
                     {{"SoldierLevel1", 4}}},
        // Nothing is cached: a write by anyone else is seen at once (the Infection mode shares "coin").
        ProgressCase{"another writer's coins are seen",
                     {{"coin", 5}},
                     [] {
                         EXPECT_EQ(GameUI::GetCoin(), 5);
                         // Written past GameUI. AddCoin has to start from this 500 and give 501; a
                         // remembered 5 would give 6.
                         PlayerPrefs::SetInt("coin", 500);
                         GameUI::AddCoin(1);
                     },
                     {{"coin", 501}}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return "case" + std::to_string(info.index); });

// Sums that would leave the 32-bit range stop at its ends (a mend: they used to wrap around).
INSTANTIATE_TEST_SUITE_P(
    Limits, SavedProgress,
    testing::Values(
        ProgressCase{
            "CoinsAddedAtTheTop", {{"coin", INT_MAX}}, [] { GameUI::AddCoin(1); }, {{"coin", INT_MAX}}},
        ProgressCase{"CoinsSpentAtTheBottom",
                     {{"coin", INT_MIN}},
                     [] { GameUI::DecCoin(1); },
                     {{"coin", INT_MIN}},
                     true},
        ProgressCase{"TheMostNegativeSpending",
                     {{"coin", 0}},
                     [] { GameUI::DecCoin(INT_MIN); },
                     {{"coin", INT_MAX}},
                     true},
        ProgressCase{"PeopleAddedAtTheTop",
                     {{"people", INT_MAX - 1}},
                     [] { GameUI::AddPeople(5); },
                     {{"people", INT_MAX}},
                     true},
        ProgressCase{"PeopleSpentAtTheBottom",
                     {{"people", INT_MIN}},
                     [] { GameUI::DecPeople(1); },
                     {{"people", INT_MIN}}},
        ProgressCase{
            "KillsBelowTheBottom", {{"kill", INT_MIN}}, [] { GameUI::DecKill(1); }, {{"kill", INT_MIN}}},
        ProgressCase{"TheTopLevelsUpgradePrice",
                     {{"SoldierLevel2", INT_MAX / 10}},
                     [] { EXPECT_EQ(SoldierUI::GetCoin(2), INT_MAX); },
                     {{"SoldierLevel2", INT_MAX / 10}}},
        ProgressCase{"AStageAtTheTopLevel",
                     {{"level", INT_MAX}},
                     [] {
                         GameObject& root = GameObject::Create("Canvas");
                         GameUI& stage = root.AddComponent<GameUI>();
                         // The level must still be INT_MAX after this. Setting up the stage and
                         // continuing also leave "kill" and "soldier0" in the store, which is why
                         // the expected list names them.
                         stage.OnContinue();
                     },
                     {{"kill", 100}, {"level", INT_MAX}, {"soldier0", 0}}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.label); });

TEST(SavedProgressRoster, GoneRosterIsNotCalled) {
    TestWorld world;
    auto roster = std::make_unique<FakeRoster>();
    GameUI::SoldierUI = roster.get();
    // Destroys the roster but leaves it registered, which is the state under test.
    roster.reset();
    world.Step();
    // This call and the next are kinds that refresh a roster. With it gone they must skip the
    // refresh and still save their sums, -1 and 1.
    GameUI::DecCoin(1);
    GameUI::AddPeople(1);
    GameUI::SoldierUI = nullptr;
    EXPECT_EQ(GameUI::GetCoin(), -1);
    EXPECT_EQ(GameUI::GetPeople(), 1);
}

TEST(SavedProgressRestart, ValuesOutliveARestart) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart. Ids come round again, so a leftover
    // directory is removed first.
    const fs::path dir = fs::temp_directory_path() / ("outbreak-progress-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        TestWorld world;
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite3"));
        GameUI::AddCoin(120);
        GameUI::SetLevel(3);
        Panel(4)->SetLevel(7);
        // Closed before the reopening below, so the values have to come back from the file.
        PlayerPrefs::Close();
    }
    // Moves to the memory store in between, so the checks below cannot be met by values left from
    // the first opening.
    PlayerPrefs::UseMemory();
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite3"));
    EXPECT_EQ(GameUI::GetCoin(), 120);
    EXPECT_EQ(GameUI::GetLevel(), 3);
    EXPECT_EQ(SoldierUI::GetLevel(4), 7);
    // Leaves the file before its directory is deleted, and gives later tests a store that does not
    // depend on it.
    PlayerPrefs::UseMemory();
    fs::remove_all(dir);
}

}  // namespace
