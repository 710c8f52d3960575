/*
 * Drives a few small components in a simulated world and checks what they leave behind: log lines,
 * played sounds, living objects and stored preferences. The tests share the world of their base
 * fixture and move it on by steps, with simulated key presses where a component listens to keys.
 * The parameterised part runs the same presses in developer and player mode and takes the expected
 * results from its case. The last test checks the same split one stage earlier, when a scene is
 * loaded.
 */
#include <string>

#include "Infection/addMoneyInput.h"
#include "Infection/existTime.h"
#include "InfectionWorld.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Input/Input.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace {

class SmallBehaviours : public InfectionTest {
protected:
    // One press of a key: down for one frame (this world has no input module to start frames).
    void Press(const char* key) {
        // A frame is opened before each change of the key, so that the press falls in one step and
        // the release in the next. The last call ends the release frame, so a second Press starts
        // from a key at rest and counts as a new press.
        Input::NewFrame();
        Input::SetKey(key, true);
        world.Step();
        Input::NewFrame();
        Input::SetKey(key, false);
        world.Step();
        Input::NewFrame();
    }
};

TEST_F(SmallBehaviours, MissingSoundLogsOneAndLeavesTheClipEmpty) {
    soundResources& s = GameObject::Create("sound").AddComponent<soundResources>();
    s.play("no such sound");
    EXPECT_EQ(s.loadedClip(), nullptr);
    EXPECT_EQ(Log::Captured().back(), (Log::Line{Log::Level::Error, "1"}));
    // The log is emptied so that the next check can only be met by a line PlayAudioClip writes
    // itself, not by the one left from play.
    Log::ClearCapture();
    s.PlayAudioClip();
    EXPECT_EQ(Log::Captured().back(), (Log::Line{Log::Level::Error, "1"}));
}

TEST_F(SmallBehaviours, SoundPlaysThroughOneSourceOnItsObject) {
    GameObject& g = GameObject::Create("sound");
    soundResources& s = g.AddComponent<soundResources>();
    s.play("Corpse_atk");
    s.play("Corpse_atk");
    EXPECT_NE(s.loadedClip(), nullptr);
    const Plays played = PlaysSoFar();
    EXPECT_EQ(played.count, 2);
    // Two plays but one distinct source: the second play reuses the AudioSource of the first
    // instead of adding another.
    ASSERT_EQ(played.sources.size(), 1u);
    EXPECT_EQ(&played.sources[0]->gameObject(), &g);
    EXPECT_EQ(EngineParts::SourceClip(*played.sources[0]), s.loadedClip());
    EXPECT_EQ(g.GetComponents<AudioSource>().size(), 1u);
}

TEST_F(SmallBehaviours, ObjectWithExistTimeGoesHalfASecondAfterItsFirstFrame) {
    GameObject& g = GameObject::Create("fx");
    g.AddComponent<existTime>().eTime = 0.5f;
    // The Ref turns false once its object is gone, so it can be tested after the destruction,
    // where the plain reference g must no longer be used.
    Ref<GameObject> fx = g;
    world.Step();
    Run(0.45f);
    EXPECT_TRUE(fx);
    Run(0.1f);
    EXPECT_FALSE(fx);
}

struct KeysCase {
    const char* name;
    bool dev;
    // Two presses are worth 2000 in a developer run, so 1000 each. In a player run the coin entry
    // is not written and reads as 0.
    int coinAfterTwoInserts;
    bool deleteWipes;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class DeveloperKeys : public SmallBehaviours, public testing::WithParamInterface<KeysCase> {};

// Only a developer run (--dev) reacts: a player's stray Delete must never wipe their progress.
TEST_P(DeveloperKeys, InsertAddsCoinsAndDeleteWipesOnlyInDeveloperRuns) {
    Application::SetDevMode(GetParam().dev);
    // Two unrelated entries are stored first, so a wipe has something to remove besides the coins.
    // Day is 6 because a missing entry reads as 0, which tells a wiped day from a kept one.
    PlayerPrefs::SetInt("day", 6);
    PlayerPrefs::SetInt("language", 10);
    GameObject::Create("cheats").AddComponent<addMoneyInput>();
    Press("Insert");
    Press("Insert");
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), GetParam().coinAfterTwoInserts);
    Press("Delete");
    EXPECT_EQ(PlayerPrefs::All().empty(), GetParam().deleteWipes);
    EXPECT_EQ(PlayerPrefs::GetInt("day"), GetParam().deleteWipes ? 0 : 6);
}

INSTANTIATE_TEST_SUITE_P(Infection, DeveloperKeys,
                         testing::Values(KeysCase{"developer_run", true, 2000, true},
                                         KeysCase{"player_run", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallBehaviours, DeveloperOnlyShortcutIsLeftOutOfAPlayersScene) {
    const std::string scene = R"({ "objects": [
        { "name": "Cheats", "devOnly": true, "components": [ { "type": "addMoneyInput", "coinAddCount": 5 } ] } ] })";
    for (bool dev : {false, true}) {
        Application::SetDevMode(dev);
        // Clears the objects of the round before, so that Find sees only what this round's load
        // created.
        world.DestroyAll(false);
        world.Step();
        std::vector<std::string> errors;
        SceneFiles::LoadText(scene, "level.json", errors);
        EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        EXPECT_EQ(GameObject::Find("Cheats") != nullptr, dev);
    }
}

}  // namespace
