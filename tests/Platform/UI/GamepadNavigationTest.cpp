// A gamepad in menus: the D-pad or a flick of the stick moves the focus ring between the buttons one
// can press, A presses the focused one, Start presses the pause button, the mouse hides the ring.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Input/InputScript.h"
#include "Platform/UI/UISystem.h"
#include "UITestWorld.h"

namespace {

// Three buttons in a row and one under the middle:   [Left] [Middle] [Right]
//                                                             [Below]
class GamepadMenu : public testing::Test {
protected:
    void SetUp() override {
        GameObject& canvas = world.MakeCanvas();
        for (auto [name, pos] :
             {std::pair{"Left", Vector2(-300, 100)}, std::pair{"Middle", Vector2(0, 100)},
              std::pair{"Right", Vector2(300, 100)}, std::pair{"Below", Vector2(0, -150)}}) {
            buttons[name] = std::make_unique<CountingButton>(canvas, name);
            Place(buttons[name]->button->gameObject(), {0.5f, 0.5f}, pos, {200, 100}, {0.5f, 0.5f});
        }
        world.Step();
        ui = world.GetSubsystem<UISystem>();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override { InputScript::SetProgramScript(std::nullopt); }
    void Press(GamepadButton b) {
        Input::SetGamepadButton(b, true);
        world.Step();
        Input::SetGamepadButton(b, false);
        world.Step();
    }
    std::string Focused() const { return ui->focused() ? ui->focused()->gameObject().name : ""; }
    int Clicks(const char* name) { return buttons[name]->clicks; }

    UITestWorld world;
    UISystem* ui = nullptr;
    std::map<std::string, std::unique_ptr<CountingButton>> buttons;
};

TEST_F(GamepadMenu, TheFirstPressShowsTheFocusOnTheTopLeftButtonWithoutPressingIt) {
    EXPECT_FALSE(ui->focusShown());
    Press(GamepadButton::A);
    EXPECT_TRUE(ui->focusShown());
    EXPECT_EQ(Focused(), "Left");
    EXPECT_EQ(Clicks("Left"), 0);
    Press(GamepadButton::A);
    EXPECT_EQ(Clicks("Left"), 1);
}

struct Walk {
    const char* name;
    std::vector<GamepadButton> moves;
    const char* focused;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

class GamepadWalks : public GamepadMenu, public testing::WithParamInterface<Walk> {};

TEST_P(GamepadWalks, TheDPadMovesToTheNearestButtonOnThatSide) {
    Press(GamepadButton::DPadRight);  // shows the focus, on Left
    for (GamepadButton b : GetParam().moves) Press(b);
    EXPECT_EQ(Focused(), GetParam().focused);
    // A presses the button in focus and no other.
    Press(GamepadButton::A);
    for (auto& [name, b] : buttons) EXPECT_EQ(b->clicks, name == GetParam().focused ? 1 : 0) << name;
}

using G = GamepadButton;
INSTANTIATE_TEST_SUITE_P(
    Moves, GamepadWalks,
    testing::Values(Walk{"RightOnce", {G::DPadRight}, "Middle"},
                    Walk{"RightTwice", {G::DPadRight, G::DPadRight}, "Right"},
                    Walk{"PastTheEdgeStays", {G::DPadRight, G::DPadRight, G::DPadRight}, "Right"},
                    Walk{"LeftAtTheStartStays", {G::DPadLeft}, "Left"},
                    Walk{"DownFromTheSideFindsTheOneBelow", {G::DPadDown}, "Below"},
                    Walk{"UpFromBelowGoesToTheOneStraightAbove",
                         {G::DPadRight, G::DPadRight, G::DPadDown, G::DPadUp},
                         "Middle"}),
    [](const testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

TEST_F(GamepadMenu, AFlickOfTheStickMovesOnceUntilItComesBack) {
    // Steering with the stick brings no ring up.
    Input::SetGamepadLeftStick({1, 0});
    world.Step(2);
    EXPECT_FALSE(ui->focusShown());
    Input::SetGamepadLeftStick({});
    world.Step();
    Press(GamepadButton::A);
    Input::SetGamepadLeftStick({1, 0});
    world.Step(5);  // held over: one move
    EXPECT_EQ(Focused(), "Middle");
    Input::SetGamepadLeftStick({});
    world.Step();
    Input::SetGamepadLeftStick({0.9f, 0.1f});
    world.Step();
    EXPECT_EQ(Focused(), "Right");
    Input::SetGamepadLeftStick({});
    world.Step();
}

TEST_F(GamepadMenu, OnlyButtonsOneCanPressTakeTheFocus) {
    buttons["Middle"]->button->interactable = false;
    buttons["Right"]->button->gameObject().SetActive(false);
    Press(GamepadButton::A);
    EXPECT_EQ(Focused(), "Left");
    // To the right the only one left to press is the one below the middle.
    Press(GamepadButton::DPadRight);
    EXPECT_EQ(Focused(), "Below");
    Press(GamepadButton::DPadRight);
    EXPECT_EQ(Focused(), "Below");
    Press(GamepadButton::DPadUp);
    EXPECT_EQ(Focused(), "Left");
}

TEST_F(GamepadMenu, AFocusedButtonThatGoesAwayIsNotPressed) {
    Press(GamepadButton::A);
    buttons["Left"]->button->gameObject().SetActive(false);
    world.Step();
    Press(GamepadButton::A);  // shows the focus anew, on what is left
    EXPECT_EQ(Clicks("Left"), 0);
    EXPECT_EQ(Focused(), "Middle");
    EXPECT_EQ(Clicks("Middle"), 0);
}

TEST_F(GamepadMenu, TheMouseHidesTheRingAndTheNextPadPressBringsItBackFirst) {
    Press(GamepadButton::A);
    world.Move({10, 10});
    EXPECT_FALSE(ui->focusShown());
    Press(GamepadButton::A);  // shows it again; does not press
    EXPECT_TRUE(ui->focusShown());
    EXPECT_EQ(Clicks("Left"), 0);
}

TEST_F(GamepadMenu, StartPressesTheFirstShownButtonOfItsNames) {
    ui->SetStartTargets({"Missing", "Right", "Middle"});
    Press(GamepadButton::Start);
    EXPECT_EQ(Clicks("Right"), 1);
    EXPECT_EQ(Clicks("Middle"), 0);
    buttons["Right"]->button->gameObject().SetActive(false);
    world.Step();
    Press(GamepadButton::Start);
    EXPECT_EQ(Clicks("Middle"), 1);
    ui->SetStartTargets({});
    Press(GamepadButton::Start);
    EXPECT_EQ(Clicks("Middle"), 1);
}

// The same through scripted pad steps, as a recording replays them.
TEST_F(GamepadMenu, ScriptedPadStepsMoveTheFocusAndPress) {
    InputScript script;
    std::string why;
    ASSERT_TRUE(script.Parse(nlohmann::json::parse(R"({"steps": [
        {"at": 0, "frame": 0, "pad": "A"}, {"at": 0, "frame": 2, "pad": "DPadRight"},
        {"at": 0, "frame": 4, "pad": "A", "state": "down"}, {"at": 0, "frame": 5, "pad": "A", "state": "up"}]})"),
                             &why))
        << why;
    InputScript::SetProgramScript(script);
    world.Step(8);
    EXPECT_EQ(Focused(), "Middle");
    EXPECT_EQ(Clicks("Middle"), 1);
    EXPECT_EQ(Clicks("Left"), 0);
}

}  // namespace
