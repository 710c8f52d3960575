// Keys by name, mouse buttons, touches, the OnGUI pointer pass and scripted input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/InputRecorder.h"
#include "Platform/Input/InputScript.h"
#include "Platform/UI/GuiEvent.h"
#include "Platform/UI/UITestWorld.h"

namespace {

// The parameter is a key's name, used both to drive the input calls and, unchanged, as the test's
// own name.
class KeyNames : public testing::TestWithParam<const char*> {};

// Follows one key through four frames' worth of state: fed down, held on, fed up, released. Each
// change is set before a Step and read after it, so held state and the one-frame edges are told
// apart.
TEST_P(KeyNames, AreHeldPressedAndReleasedByName) {
    UITestWorld world;
    const char* name = GetParam();
    ASSERT_TRUE(Input::SetKey(name, true)) << name;
    world.Step();
    EXPECT_TRUE(Input::GetKey(name));
    EXPECT_TRUE(Input::GetKeyDown(name));
    world.Step();
    EXPECT_TRUE(Input::GetKey(name));
    EXPECT_FALSE(Input::GetKeyDown(name));  // pressed in the frame before only
    // Nothing fed the key in the second frame, yet it stayed held; only this release ends it, and
    // the release edge shows in the next frame.
    Input::SetKey(name, false);
    world.Step();
    EXPECT_FALSE(Input::GetKey(name));
    EXPECT_TRUE(Input::GetKeyUp(name));
}

// GoogleTest takes letters, digits and underscores in a test name and wants each one unique, so a
// key added here needs a name that fits.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNames,
                         testing::Values("A", "D", "W", "S", "Left", "Right", "Up", "Down", "Space", "Escape",
                                         "Delete", "Insert", "F1", "F5", "F12", "Return"),
                         [](const auto& info) { return std::string(info.param); });

TEST(InputKeys, NamesIgnoreCaseAndKnowArrowAliases) {
    EXPECT_EQ(Input::KeyCode("a"), Input::KeyCode("A"));
    EXPECT_EQ(Input::KeyCode("space"), Input::KeyCode("Space"));
    EXPECT_EQ(Input::KeyCode("LeftArrow"), Input::KeyCode("Left"));
    EXPECT_EQ(Input::KeyCode("f11"), Input::KeyCode("F11"));
    // An unknown name gives -1. SetKey then reports failure and GetKey reads as not held, so a
    // misspelt name cannot press anything.
    EXPECT_EQ(Input::KeyCode("Banana"), -1);
    EXPECT_FALSE(Input::SetKey("Banana", true));
    EXPECT_FALSE(Input::GetKey("Banana"));
}

TEST(InputKeys, ANameAskedAgainGetsTheSameAnswerWhateverCameBetween) {
    const int d = Input::KeyCode("D"), left = Input::KeyCode("LeftArrow");
    // Asks for other names in between, among them another spelling of each remembered key and an
    // unknown one, so an answer carried over from the previous question would show below.
    for (const char* other : {"d", "Left", "Banana", "F3", "Escape"}) Input::KeyCode(other);
    EXPECT_EQ(Input::KeyCode("D"), d);
    EXPECT_EQ(Input::KeyCode("d"), d);
    EXPECT_EQ(Input::KeyCode("LeftArrow"), left);
    EXPECT_EQ(Input::KeyCode("Banana"), -1);
    // Without this check the comparisons for D would also hold if the name were unknown each time.
    EXPECT_NE(d, -1);
}

TEST(InputPointer, MouseButtonsAndTouchesFollowTheirFrames) {
    UITestWorld world;
    // Down and Up need no Step after them: the edge can be read as soon as they return. The Step
    // that follows drops the edge and leaves the button held.
    world.Down({300, 200});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
    world.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    world.Up({300, 200});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A button number beyond the usual ones reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(7));

    // The 3 is a finger's id, while GetTouch takes a position in the list of current touches. The
    // only finger down is therefore read at index 0.
    Input::SetTouch(3, {10, 10}, TouchPhase::Began);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Step();
    // The finger was not fed again in this frame, so it counts as resting.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::SetTouch(3, {30, 15}, TouchPhase::Moved);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the last position: (30 - 10, 15 - 10) = (20, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 5));
    Input::SetTouch(3, {30, 15}, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);  // seen for one frame
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: an empty touch
}

// Keeps a copy of each event, so that order and positions can be checked after the frames have
// run.
class GuiRecorder : public Behaviour {
public:
    std::vector<GuiEvent> events;
    void OnGUI(const GuiEvent& e) override { events.push_back(e); }
};

// Input positions count y from the bottom and GUI events from the top. On the 720 high screen a
// press at y = 700 arrives as 720 - 700 = 20, and the release at 640 as 80.
TEST(InputGui, PointerEventsReachOnGuiWithTheOriginTopLeft) {
    UITestWorld world;
    auto& rec = GameObject::Create("rec").AddComponent<GuiRecorder>();
    world.Move({50, 50});  // no button held: not a drag
    world.Down({100, 700});
    world.Move({150, 650});
    world.Up({160, 640});
    // The first Move adds nothing, Down adds one event, the second Move one drag, and Up two,
    // because it also changes the position.
    ASSERT_EQ(rec.events.size(), 4u);
    EXPECT_EQ(rec.events[0].type, GuiEventType::MouseDown);
    EXPECT_EQ(rec.events[0].mousePosition, Vector2(100, 20));
    EXPECT_EQ(rec.events[1].type, GuiEventType::MouseDrag);
    EXPECT_EQ(rec.events[1].mousePosition, Vector2(150, 70));
    EXPECT_EQ(rec.events[2].type, GuiEventType::MouseDrag);  // the move to where the button comes up
    EXPECT_EQ(rec.events[3].type, GuiEventType::MouseUp);
    EXPECT_EQ(rec.events[3].mousePosition, Vector2(160, 80));
    // A disabled behaviour gets no OnGUI calls, so the next press leaves the count at four.
    rec.SetEnabled(false);
    world.Down({1, 1});
    EXPECT_EQ(rec.events.size(), 4u);
}

// One script that must be refused. The reason is a fragment of the expected message, not the whole
// of it.
struct BadScript {
    const char* name;
    const char* json;
    const char* reason;
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

// Each row is well-formed JSON, so the refusal comes from InputScript. In downWithoutPos the first
// step is good and the second bad, which shows that steps are counted from 0.
const BadScript kBadScripts[] = {
    {"noSteps", R"({"step": []})", "\"steps\" array"},
    {"noTime", R"({"steps": [{"key": "A"}]})", "step 0: needs a number \"at\""},
    {"negativeTime", R"({"steps": [{"at": -1, "key": "A"}]})", "\"at\" must be 0 or more"},
    {"unknownKey", R"({"steps": [{"at": 0, "key": "Banana"}]})", "unknown key \"Banana\""},
    {"badPointer", R"({"steps": [{"at": 0, "pointer": "tap", "pos": [1, 2]}]})", "down, move or up"},
    {"downWithoutPos", R"({"steps": [{"at": 1, "key": "A"}, {"at": 2, "pointer": "down"}]})",
     "step 1: \"pointer\": \"down\" needs \"pos\""},
    {"badPos", R"({"steps": [{"at": 0, "pointer": "down", "pos": [1]}]})", "\"pos\" must be [x, y]"},
    {"emptyClick", R"({"steps": [{"at": 0, "click": ""}]})", "needs an object path"},
    {"nothingToDo", R"({"steps": [{"at": 0}]})", "needs one of"},
    {"negativeFrame", R"({"steps": [{"at": 0, "frame": -1, "key": "A"}]})",
     "\"frame\" must be a whole number"},
    {"fractionalFrame", R"({"steps": [{"at": 0, "frame": 1.5, "key": "A"}]})",
     "\"frame\" must be a whole number"},
    {"badKeyState", R"({"steps": [{"at": 0, "key": "A", "state": "held"}]})", "\"state\" is down or up"},
    {"badButton", R"({"steps": [{"at": 0, "pointer": "down", "button": 3, "pixels": [1, 2]}]})",
     "\"button\" is 0, 1 or 2"},
    {"badPixels", R"({"steps": [{"at": 0, "pointer": "move", "pixels": "here"}]})",
     "\"pixels\" must be [x, y]"},
    {"badStick", R"({"steps": [{"at": 0, "stick": [1]}]})", "\"stick\" must be [x, y]"},
    {"zeroWindow", R"({"steps": [{"at": 0, "window": [0, 720]}]})", "\"window\" is [width, height]"},
    {"unknownWindowWord", R"({"steps": [{"at": 0, "window": "maximised"}]})",
     "\"fullscreen\" or \"windowed\""},
    {"negativeFrameTime", R"({"frames": [0.016, -1], "steps": []})", "frame 1: a frame time is seconds"},
    {"framesNotAList", R"({"frames": 5, "steps": []})", "\"frames\" is an array"},
    {"checkWithoutDigest", R"({"checks": [{"frame": 3}], "steps": []})", "a check is"},
};

class ScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NameTheStepAndWhatIsWrong) {
    InputScript s;
    std::string why;
    EXPECT_FALSE(s.Parse(nlohmann::json::parse(GetParam().json), &why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptErrors, testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputScripts, KeysAreHeldForTheirTimeAndPositionsScaleToTheScreen) {
    // Script positions are meant for a 1280x720 screen: here x becomes 640 * 1920 / 1280 = 960 and
    // y 360 * 1080 / 720 = 540.
    UITestWorld world(1920, 1080);
    InputScript s;
    ASSERT_TRUE(s.Parse(nlohmann::json::parse(R"({"steps": [
        {"at": 0.5, "key": "W", "hold": 0.5}, {"at": 0.2, "pointer": "move", "pos": [640, 360]}]})"),
                        nullptr));
    std::vector<bool> held;
    double t = 0;
    // Frame i plays the script at about i / 60 s. W goes down at 0.5 s, frame 30, and up at 1.0 s,
    // frame 60; the frames checked below stand clear of both, as the summed time may round either
    // way.
    for (int i = 0; i < 80; ++i) {
        s.Play(t);
        world.Step();
        held.push_back(Input::GetKey("W"));
        t += 1.0 / 60;
    }
    EXPECT_EQ(Input::mousePosition(), Vector3(960, 540, 0));  // steps sort by time; 1280×720 scaled
    EXPECT_FALSE(held[29]);
    EXPECT_TRUE(held[31]);
    EXPECT_TRUE(held[58]);
    EXPECT_FALSE(held[62]);
    EXPECT_TRUE(s.finished());
}

// What the recorder writes, played back as a script, gives the same input frame by frame: keys held
// across frames, buttons other than the left, positions in the screen's own pixels, the stick and the
// screen's size.
TEST(InputRecording, PlayedBackGivesTheSameInputAtTheSameFrames) {
    // What a game could read in one frame; the defaulted comparison covers each field, so a field
    // added here is compared too.
    struct Seen {
        bool w, wDown, right;
        Vector3 mouse;
        Vector2 stick;
        int width;
        bool operator==(const Seen&) const = default;
    };
    // W is held in frames 2 to 4 and the right button in frame 3 alone. The screen changes size in
    // frame 4, after the mouse was placed.
    auto feed = [](int frame) {
        if (frame == 2) Input::SetKey("W", true);
        if (frame == 5) Input::SetKey("W", false);
        if (frame == 3) Input::SetMousePosition({10.25f, 700.5f});
        if (frame == 3) Input::SetMouseButton(1, true);
        if (frame == 4) Input::SetMouseButton(1, false);
        if (frame >= 1 && frame < 6) Input::SetGamepadLeftStick({0.5f, -0.75f});
        if (frame == 6) Input::SetGamepadLeftStick({});
        if (frame == 4) Screen::SetSize(1000, 500);
    };
    auto look = [] {
        return Seen{Input::GetKey("W"),     Input::GetKeyDown("W"),    Input::GetMouseButton(1),
                    Input::mousePosition(), Input::gamepadLeftStick(), Screen::width()};
    };
    std::vector<Seen> live, replayed;
    nlohmann::json recording;
    {
        // The scope ends the live world and its recorder before the replay, which starts from a
        // new world and is not recorded.
        UITestWorld world(1280, 720);
        InputRecorder recorder;
        for (int frame = 0; frame < 8; ++frame) {
            // Opens the frame before its input is fed, so that the input is filed under this
            // frame.
            recorder.BeginFrame(1.0 / 60);
            feed(frame);
            world.Step();
            live.push_back(look());
        }
        recording = recorder.ToJson();
    }
    EXPECT_EQ(recording["frames"].size(), 8u);
    // The stick is written when it changes, not at every frame it is fed.
    int sticks = 0;
    for (const auto& step : recording["steps"]) sticks += step.contains("stick");
    // One step for the push in frame 1 and one for the return to zero in frame 6; frames 2 to 5
    // repeat the same value.
    EXPECT_EQ(sticks, 2);

    UITestWorld world(1280, 720);
    InputScript script;
    std::string why;
    ASSERT_TRUE(script.Parse(recording, &why)) << why;
    // Nothing below calls Play: once set here, the script is played by the world's own steps.
    InputScript::SetProgramScript(script);
    for (int frame = 0; frame < 8; ++frame) {
        world.Step();
        replayed.push_back(look());
    }
    // The script is set for the whole program, so it has to be cleared or it would reach later
    // tests; the replayed size change is undone for the same reason.
    InputScript::SetProgramScript(std::nullopt);
    Screen::SetSize(1280, 720);
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) EXPECT_TRUE(replayed[i] == live[i]) << "frame " << i;
}

TEST(InputRecording, AStoppedRecorderHearsNothingMore) {
    UITestWorld world(1280, 720);
    nlohmann::json before;
    {
        InputRecorder recorder;
        recorder.BeginFrame(0.1);
        Input::SetKey("A", true);
        world.Step();
        before = recorder.ToJson();
    }
    Input::SetKey("A", false);  // no recorder to tell: must not reach the destroyed one
    world.Step();
    EXPECT_FALSE(Input::GetKey("A"));
    int keys = 0;
    for (const auto& step : before["steps"]) keys += step.contains("key");
    // Only the press is in the recording, since the release came after the recorder had gone.
    EXPECT_EQ(keys, 1) << before;
    EXPECT_EQ(InputRecorder::active(), nullptr);
}

}  // namespace
