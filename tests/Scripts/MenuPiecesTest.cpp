/*
 * Checks the small menu scripts one by one, on objects built in code inside a TestWorld rather
 * than on a loaded scene. A test adds the script, sets its public fields before the first Step,
 * then steps the world or calls the script and reads the result from the objects around it. The
 * template tests also write their own assets folder and point the global assets path at it, while
 * the coin and tip tests drive their scripts through PlayerPrefs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Animation/Animator.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/MenuActor.h"
#include "Scripts/MenuCoins.h"
#include "Scripts/MenuPanel.h"
#include "Scripts/ShowWhileBelow.h"
#include "Scripts/TemplateSlot.h"

namespace fs = std::filesystem;

namespace {

// An assets folder with one good and one broken template.
class TemplateSlotTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process get the same path, so TearDown has to remove it.
        root_ = fs::temp_directory_path() / ("outbreak-slot-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Prefabs" / "UI");
        std::ofstream(root_ / "Prefabs" / "UI" / "Panel.json")
            << R"({"name": "Panel", "children": [{"name": "btnPlay"}, {"name": "title"}]})";
        // This is well-formed JSON that fails only on its component type, so the error comes from
        // past the parsing.
        std::ofstream(root_ / "Prefabs" / "UI" / "Broken.json")
            << R"({"name": "Broken", "components": [{"type": "NoSuchThing"}]})";
        Application::SetAssetsPath(root_);
        // Plans are forgotten once the path has changed, so none made from another folder answers
        // for these templates.
        Data::ForgetTemplatePlans();
    }
    void TearDown() override {
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
        fs::remove_all(root_);
    }
    TemplateSlot& Slot(const std::string& path, bool atStart = false) {
        GameObject& g = GameObject::Create("InfectionPanelSlot");
        auto& s = g.AddComponent<TemplateSlot>();
        s.Template = path;
        s.AtStart = atStart;
        return s;
    }
    // Counts the captured lines of exactly this level; a more severe line does not count as a
    // milder one.
    int Lines(Log::Level level) const {
        int n = 0;
        for (const auto& l : Log::Captured()) n += l.level == level;
        return n;
    }

    // Held by value, so it outlives TearDown: the world goes with the fixture, after the path is
    // restored and the folder removed.
    TestWorld world_;
    fs::path root_, previous_;
};

TEST_F(TemplateSlotTest, OpenCopiesTheTemplateOnceUnderTheSlotAndCloseHidesIt) {
    TemplateSlot& slot = Slot("Prefabs/UI/Panel");
    world_.Step();
    EXPECT_EQ(slot.Instance(), nullptr) << "copied before it was opened";
    slot.Open();
    GameObject* panel = slot.Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    // Two parents up from btnPlay, past Panel, must be the slot itself, so the copy hangs directly
    // under it.
    EXPECT_EQ(slot.transform().Find("Panel/btnPlay")->gameObject().transform().parent()->parent(),
              &slot.transform());
    slot.Close();
    EXPECT_FALSE(panel->activeSelf());
    slot.Open();
    EXPECT_EQ(slot.Instance(), panel);
    EXPECT_TRUE(panel->activeSelf());
    // The second Open shows the hidden copy again; a new copy would make this 2.
    EXPECT_EQ(slot.transform().childCount(), 1);
}

TEST_F(TemplateSlotTest, AtStartCopiesOnTheFirstFrame) {
    TemplateSlot& slot = Slot("Prefabs/UI/Panel", true);
    world_.Step();
    ASSERT_NE(slot.Instance(), nullptr);
    EXPECT_TRUE(slot.Instance()->activeInHierarchy());
}

TEST_F(TemplateSlotTest, ProblemsAreReportedOnceAndTheSceneGoesOn) {
    struct Case {
        const char* path;
        Log::Level level;
    };
    // SetUp writes no InfectionPanel.json, so a template that is simply absent is expected to give
    // a warning, while the other cases must give errors.
    for (const Case& c : {Case{"Prefabs/UI/InfectionPanel", Log::Level::Warning},
                          Case{"Prefabs/UI/Broken", Log::Level::Error}, Case{"../outside", Log::Level::Error},
                          Case{"", Log::Level::Error}}) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, or the lines of the case before would satisfy the count below.
        Log::ClearCapture();
        TemplateSlot& slot = Slot(c.path, true);
        world_.Step();
        slot.Open();
        slot.Open();
        slot.Close();
        EXPECT_EQ(slot.Instance(), nullptr);
        EXPECT_EQ(slot.transform().childCount(), 0);
        EXPECT_GE(Lines(c.level), 1);
        // By now the slot has had its start and two Open calls to report the problem. The total
        // covers every level, so one more Open may not add even a milder line.
        const int after = int(Log::Captured().size());
        slot.Open();
        EXPECT_EQ(int(Log::Captured().size()), after) << "reported again";
    }
}

TEST(MenuPanel, OpeningOnePanelClosesTheOthersOfItsGroup) {
    TestWorld world;
    // The return type is spelled out because a lambda would otherwise deduce a plain MenuPanel and
    // return a copy instead of the component.
    auto panel = [](const char* name, const char* group, bool shown) -> MenuPanel& {
        GameObject& g = GameObject::Create(name);
        g.SetActive(shown);
        auto& p = g.AddComponent<MenuPanel>();
        p.Group = group;
        return p;
    };
    MenuPanel& setup = panel("Setup", "popup", false);
    MenuPanel& about = panel("About", "popup", true);
    MenuPanel& other = panel("Shop", "", true);
    // No frame has been stepped and Setup is inactive, so Open has to work at once, without
    // waiting for the panel to start.
    setup.Open();
    EXPECT_TRUE(setup.gameObject().activeSelf());
    EXPECT_FALSE(about.gameObject().activeSelf());
    EXPECT_TRUE(other.gameObject().activeSelf());
    setup.Toggle();
    EXPECT_FALSE(setup.gameObject().activeSelf());
    about.Toggle();
    EXPECT_TRUE(about.gameObject().activeSelf());
    EXPECT_FALSE(setup.gameObject().activeSelf());
}

TEST(MenuCoins, LabelFollowsTheSavedCoinsEveryFrame) {
    TestWorld world;
    GameObject& g = GameObject::Create("coins");
    Text& label = g.AddComponent<Text>();
    g.AddComponent<MenuCoins>();
    world.Step();
    // Needs a store without coins at the start; a balance left from an earlier test would show
    // here.
    EXPECT_EQ(label.text, "0");
    GameUI::AddCoin(250);
    world.Step();
    EXPECT_EQ(label.text, "250");
    PlayerPrefs::SetInt("coin", -5);  // the accessors do not clamp, nor does the label
    world.Step();
    EXPECT_EQ(label.text, "-5");
}

TEST(MenuCoins, ACountingLabelRunsUpToANewBalanceAndARiseShowsItsGain) {
    // With steps of 0.1 s and a CountUp of 0.5 s, a count takes five steps. The rise from 40 to
    // 240 therefore moves the label by 40 a step: 80 after one, 160 after three, 240 from the
    // fifth on.
    TestWorld world(0.1);
    Time::SetTimeScale(1);
    PlayerPrefs::SetInt("coin", 40);
    GameObject& g = GameObject::Create("coins");
    Text& label = g.AddComponent<Text>();
    GameObject& pop = GameObject::Create("popup");
    Text& popup = pop.AddComponent<Text>();
    pop.SetActive(false);
    auto& coins = g.AddComponent<MenuCoins>();
    coins.CountUp = 0.5f;
    coins.Popup = &popup;
    world.Step();
    EXPECT_EQ(label.text, "40") << "the balance the menu opens with is not counted";
    EXPECT_FALSE(pop.activeSelf());

    GameUI::AddCoin(200);  // a rewarded video
    world.Step();
    EXPECT_TRUE(pop.activeSelf());
    EXPECT_EQ(popup.text, "+200");
    EXPECT_EQ(label.text, "80");
    world.Step(2);
    EXPECT_EQ(label.text, "160");
    world.Step(3);
    EXPECT_EQ(label.text, "240");

    // Hidden by hand, as the rise above left it showing; only then does the check below prove that
    // a fall does not switch it on.
    pop.SetActive(false);
    PlayerPrefs::SetInt("coin", 140);  // a purchase: shown at once, no popup
    world.Step();
    EXPECT_EQ(label.text, "140");
    EXPECT_FALSE(pop.activeSelf());
    GameUI::AddCoin(10);  // mid-count rises count on from where the label stands
    world.Step();
    // This rise comes one step into the previous count. The popup names the newest gain, +10 and
    // not +20, and the six steps that follow last 0.6 s, enough for the label to reach 140 + 10 +
    // 10 = 160.
    GameUI::AddCoin(10);
    world.Step();
    EXPECT_EQ(popup.text, "+10");
    world.Step(5);
    EXPECT_EQ(label.text, "160");
}

TEST(MenuActor, SetsTheAnimatorBelowItOnceItStarts) {
    TestWorld world;
    GameObject& person = GameObject::Create("Runner1");
    GameObject& body = GameObject::Create("Characters", &person.transform());
    Animator& animator = body.AddComponent<Animator>();
    MenuActor& actor = person.AddComponent<MenuActor>();
    // Both fields are set before the first Step, because the actor passes them to the animator
    // when it starts. The animator sits on a child object, so the actor has to look below itself.
    actor.Afraid = 2;
    actor.Run = true;
    world.Step();
    EXPECT_EQ(animator.GetInteger("afraid"), 2);
    EXPECT_TRUE(animator.GetBool("run"));

    GameObject& alone = GameObject::Create("Statue");  // no animator: nothing to do, nothing thrown
    alone.AddComponent<MenuActor>().Afraid = 1;
    world.Step();
    for (const auto& line : Log::Captured()) EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

}  // namespace

TEST(ShowWhileBelow, ATipStaysOnlyWhileTheCounterIsBelowItsLimit) {
    // The limit is exclusive: 1 still shows the tip and 2 is the first value that hides it. The
    // row with -1 skips the write and stands first, so no other row has stored a day before it.
    const struct {
        int stored;  // -1: never stored
        bool shown;
    } cases[] = {{-1, true}, {0, true}, {1, true}, {2, false}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.stored));
        TestWorld world;
        if (c.stored >= 0) PlayerPrefs::SetInt("day", c.stored);
        GameObject& tip = GameObject::Create("Tip");
        tip.AddComponent<ShowWhileBelow>();  // "day" below 2: the first day only
        world.Step();
        EXPECT_EQ(tip.activeSelf(), c.shown);
    }
}
