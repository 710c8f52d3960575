// Civilians and zombies of the real templates on the navigation mesh of the first level: they only get
// anywhere by asking their agents for a destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Infection/InfectionCommon.h"
#include "Infection/gameManage.h"
#include "Infection/people.h"
#include "Infection/zombie.h"
#include "Levels/LevelData.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Navigation/NavigationSystem.h"

namespace {

using nlohmann::json;

// The level's ground and obstacles (its "Level" object) with a civilian and a zombie placed by hand:
// nothing else of the day (no spawner, no player) joins in.
std::string LevelWith(Vector3 civilian, Vector3 chaser) {
    json scene = LevelData::Read("Scenes/game0.json");
    json level;
    for (const json& o : scene["objects"])
        if (o.value("name", "") == "Level") level = o;
    auto at = [](Vector3 p) { return json::array({p.x, p.y, p.z}); };
    json objects = json::array(
        {level,
         {{"name", "Civilian"}, {"template", "Prefabs/Infection/people_office"}, {"position", at(civilian)}},
         {{"name", "Chaser"}, {"template", "Resources/zombie"}, {"position", at(chaser)}}});
    return json{{"objects", objects}}.dump();
}

// The crowd as a navigation scene has it by default, and as the levels' day manager tunes it (with the
// player's zombie, which the tuning steers the crowd around, far off or not there at all).
struct PursuitCase {
    const char* name;
    bool levelTuning;
    bool playerFarOff = false;
};

void PrintTo(const PursuitCase& c, std::ostream* os) { *os << c.name; }

class LevelPursuit : public testing::TestWithParam<PursuitCase> {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        Random::InitState(7);
        world_ = std::make_unique<TestWorld>(1.0 / 60.0);
        EngineModules::InstallAll(*world_);
    }
    void TearDown() override {
        SceneManager::Unregister(kScene);
        world_.reset();
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
    }

    // Loads the level; the civilian flees when `flees`, the zombie hunts when `hunts`.
    void Load(Vector3 civilian, Vector3 chaser, bool flees, bool hunts) {
        const std::string text = LevelWith(civilian, chaser);
        SceneManager::Register(kScene, [text] {
            std::vector<std::string> errors;
            SceneFiles::LoadText(text, "level-pursuit.json", errors);
            for (const std::string& e : errors) ADD_FAILURE() << e;
        });
        ASSERT_TRUE(SceneManager::LoadNow(*world_, kScene));
        ASSERT_NE(NavigationSystem::Of(*world_)->mesh(), nullptr);
        if (GetParam().playerFarOff) {
            // Out of every reach of the two (neither flees from it nor follows it), and far enough that
            // both steer only on their turns.
            GameObject& player = GameObject::Create("Player");
            player.SetTag("Player");
            player.transform().SetPosition({-17, 0.05f, -17});
        }
        if (GetParam().levelTuning) Infection::TuneCrowd();
        person_ = GameObject::Find("Civilian");
        chaser_ = GameObject::Find("Chaser");
        ASSERT_TRUE(person_ && chaser_);
        people& p = *person_->GetComponent<people>();
        p.runGL = flees ? 100 : 0;  // decided on its first frame
        p.beginDO = true;           // the day's population is in place
        chaser_->GetComponent<zombie>()->SetEnabled(hunts);
    }

    static constexpr const char* kScene = "level-pursuit";
    std::unique_ptr<TestWorld> world_;
    Ref<GameObject> person_, chaser_;

private:
    std::filesystem::path previous_;
};

TEST_P(LevelPursuit, ACivilianRunsToItsMarkerAwayFromTheZombie) {
    // The template's reach of 16 is compared with squared distances: 4 m.
    const Vector3 start(7, 0.05f, 5), zombieAt(7, 0.05f, 2);
    Load(start, zombieAt, true, false);
    world_->Step(3);
    people& p = *person_->GetComponent<people>();
    ASSERT_TRUE(p.fleePoint()) << "it saw the zombie 3 m away";
    const Vector3 marker = p.fleePoint()->position();
    const float toMarker = Vector3::Distance(start, marker);
    ASSERT_GT(toMarker, 2.5f);

    world_->Step(180);
    const Vector3 now = person_->transform().position();
    EXPECT_LT(Vector3::Distance(now, marker), 0.6f)
        << "still " << Vector3::Distance(now, marker) << " m short";
    EXPECT_GT(Vector3::Distance(now, zombieAt), Vector3::Distance(start, zombieAt) + 2);
}

TEST_P(LevelPursuit, AZombieRunsDownACivilianWhoStaysPut) {
    const Vector3 victimAt(7, 0.05f, 8), start(7, 0.05f, 1);
    Load(victimAt, start, false, true);
    float closest = Vector3::Distance(start, victimAt);
    for (int frame = 0; frame < 180 && person_ && person_->CompareTag("people"); ++frame) {
        world_->Step();
        closest = std::min(closest, Vector3::Distance(chaser_->transform().position(), victimAt));
    }
    EXPECT_LT(closest, 1.5f) << "the zombie got no nearer than " << closest << " m";
    EXPECT_TRUE(!person_ || !person_->CompareTag("people")) << "bitten within three seconds";
}

// The day manager's start is what tunes a level's crowd; the scene's end hands the defaults back.
TEST(LevelCrowd, TheDayManagerLetsPeopleAtRestSleepUntilTheLevelUnloads) {
    TestWorld world(1.0 / 60.0);
    EngineModules::InstallAll(world);
    NavigationSystem& nav = *NavigationSystem::Of(world);
    EXPECT_FALSE(nav.tuning().restingAgentsSleep);
    GameObject::Create("GameManage").AddComponent<gameManage>();
    world.Step();
    EXPECT_TRUE(nav.tuning().restingAgentsSleep);
    nav.SceneUnloading();
    EXPECT_FALSE(nav.tuning().restingAgentsSleep);
}

// People far from the player's zombie steer less often: the crowd is focused on it.
TEST(LevelCrowd, TheDayManagerFocusesTheCrowdOnThePlayersZombie) {
    TestWorld world(1.0 / 60.0);
    EngineModules::InstallAll(world);
    NavigationSystem& nav = *NavigationSystem::Of(world);
    GameObject& player = GameObject::Create("Player");
    player.SetTag("Player");
    GameObject::Create("GameManage").AddComponent<gameManage>();
    world.Step();
    EXPECT_TRUE(nav.focus() == &player.transform());
    EXPECT_GT(nav.tuning().farFromFocus, 0);
    EXPECT_GT(nav.tuning().farSteerInterval, 1);
}

INSTANTIATE_TEST_SUITE_P(Level, LevelPursuit,
                         testing::Values(PursuitCase{"DefaultCrowd", false}, PursuitCase{"LevelCrowd", true},
                                         PursuitCase{"LevelCrowdFarFromThePlayer", true, true}),
                         [](const testing::TestParamInfo<PursuitCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
