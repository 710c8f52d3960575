// The on-screen stick: drags, keys and the gamepad move the controlled character relative to the
// camera at MoveSpeed; a deactivated stick moves nothing; its events come in order.
#include <gtest/gtest.h>

#include "Platform/Data/SceneFiles.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/Collider.h"
#include "Platform/UI/UITestWorld.h"
#include "Platform/UI/VirtualJoystick.h"

namespace {

// Keeps what the stick's data bindings tell it, in order.
class StickLog : public Behaviour {
public:
    std::vector<std::string> notes;
    void Note(const std::string& s) { notes.push_back(s); }
    static void Reflect(Fields<StickLog>& f) { f.Method("Note", &StickLog::Note); }
};
REGISTER_COMPONENT(StickLog);

// A floor and a player standing on it (made in code), a camera behind it looking along +z (pitched down), and
// the stick in the lower left: centre (160, 160) on a 1280×720 screen, radius 70.
const char* kLevel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, -10], "rotation": [30, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Log", "components": [{"type": "StickLog"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Joystick", "tag": "Joystick", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [160, 160], "sizeDelta": [200, 200]},
       {"type": "Image", "sprite": "circle", "color": [0, 0, 0, 0.4]},
       {"type": "VirtualJoystick", "MoveSpeed": 5,
        "onTouchStart": [{"target": "/Log", "component": "StickLog", "method": "Note", "argument": "touch start"}],
        "onMoveStart": [{"target": "/Log", "component": "StickLog", "method": "Note", "argument": "move start"}],
        "onTouchRelease": [{"target": "/Log", "component": "StickLog", "method": "Note", "argument": "touch release"}],
        "onMoveEnd": [{"target": "/Log", "component": "StickLog", "method": "Note", "argument": "move end"}]}],
     "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [90, 90]},
                                                  {"type": "Image", "sprite": "circle", "raycastTarget": false}]}]}]}]})";

class Stick : public testing::Test {
protected:
    void SetUp() override {
        GameObject& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {200, 1, 200};
        GameObject& p = GameObject::Create("Player");
        p.SetTag("Player");
        p.transform().SetPosition({0, 1.02f, 0});
        auto& cc = p.AddComponent<CharacterController>();
        std::vector<std::string> errors;
        SceneFiles::LoadText(kLevel, "level.json", errors);
        ASSERT_TRUE(errors.empty()) << testing::PrintToString(errors);
        stick = GameObject::FindWithTag("Joystick")->GetComponent<VirtualJoystick>();
        stick->target = &cc;
        player = &p.transform();
        log = GameObject::Find("/Log")->GetComponent<StickLog>();
        world.Step(10);  // settle on the floor
    }
    Vector3 Travel(int frames) {
        Vector3 from = player->position();
        world.Step(frames);
        return player->position() - from;
    }
    UITestWorld world;
    VirtualJoystick* stick = nullptr;
    Transform* player = nullptr;
    StickLog* log = nullptr;
};

TEST_F(Stick, ADragToTheRightMovesAlongXAtMoveSpeedAndTurnsThePlayer) {
    world.Down({160, 160});
    world.Move({400, 160});  // past the radius: full right
    world.Step(5);
    Vector3 d = Travel(60);  // one second
    EXPECT_NEAR(d.x, 5.0f, 0.1f);
    EXPECT_NEAR(d.z, 0.0f, 0.05f);
    EXPECT_NEAR(d.y, 0.0f, 0.01f);
    EXPECT_NEAR(player->forward().x, 1.0f, 1e-3);
    // The knob shows the drag, held at the rim.
    auto* knob = GameObject::Find("/Canvas/Joystick/Knob")->GetComponent<RectTransform>();
    EXPECT_NEAR(knob->anchoredPosition.magnitude(), 70, 1e-3);
    world.Up({400, 160});
    world.Step();
    EXPECT_NEAR(Travel(30).magnitude(), 0, 1e-4);
}

TEST_F(Stick, DirectionsFollowTheCameraHeading) {
    struct Case {
        Vector3 cameraEuler;
        Vector2 drag;  // from the centre, pixels
        Vector3 expected;
    };
    const Case cases[] = {
        {{30, 0, 0}, {0, 200}, {0, 0, 1}},  // up the screen: away from the camera
        {{30, 0, 0}, {-200, 0}, {-1, 0, 0}},
        {{30, 90, 0}, {200, 0}, {0, 0, -1}},  // camera looking along +x: right is −z
        {{90, 0, 0}, {0, 200}, {0, 0, 1}},    // straight down: its top edge is the heading
    };
    Transform& cam = GameObject::FindWithTag("MainCamera")->transform();
    for (const Case& c : cases) {
        cam.SetEulerAngles(c.cameraEuler);
        world.Down({160, 160});
        world.Move(Vector2(160, 160) + c.drag);
        world.Step(2);
        Vector3 v = stick->worldVelocity();
        EXPECT_NEAR(v.x, c.expected.x * 5, 1e-3) << c.cameraEuler.y;
        EXPECT_NEAR(v.z, c.expected.z * 5, 1e-3) << c.cameraEuler.y;
        world.Up({0, 0});
    }
}

TEST_F(Stick, KeysAndTheGamepadStandInForTheDrag) {
    Input::SetKey("D", true);
    Input::SetKey("W", true);
    world.Step(2);
    Vector3 v = stick->worldVelocity();
    EXPECT_NEAR(v.magnitude(), 5, 1e-3);
    EXPECT_NEAR(v.x, v.z, 1e-3);
    Input::SetKey("D", false);
    Input::SetKey("W", false);
    Input::SetGamepadLeftStick({-1, 0});
    world.Step(2);
    EXPECT_NEAR(stick->worldVelocity().x, -5, 1e-3);
    Input::SetGamepadLeftStick({0.1f, 0});  // inside the pad's dead zone
    world.Step(2);
    EXPECT_FALSE(stick->moving());
}

TEST_F(Stick, DeactivatedNothingMovesAndNothingFires) {
    stick->Deactivate();
    world.Step();
    log->notes.clear();
    world.Down({160, 160});
    world.Move({400, 160});
    Input::SetKey("Left", true);
    EXPECT_NEAR(Travel(30).magnitude(), 0, 1e-4);
    EXPECT_TRUE(log->notes.empty());
    auto* knob = GameObject::Find("/Canvas/Joystick/Knob")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(knob->color.a, 0);  // hidden
    Input::SetKey("Left", false);
    world.Up({400, 160});
    stick->Activate();
    Input::SetKey("Left", true);
    world.Step(3);
    EXPECT_LT(Travel(10).x, -0.5f);
}

TEST_F(Stick, DeactivatingMidDragEndsTheTouchAndTheMove) {
    world.Down({160, 160});
    world.Move({300, 160});
    world.Step();
    stick->Deactivate();
    EXPECT_EQ(log->notes,
              (std::vector<std::string>{"touch start", "move start", "touch release", "move end"}));
    world.Up({300, 160});
    EXPECT_EQ(log->notes.size(), 4u);
}

TEST_F(Stick, EventsComeInOrderForDragsAndKeys) {
    world.Down({160, 160});  // a press in the middle does not move yet
    EXPECT_EQ(log->notes, (std::vector<std::string>{"touch start"}));
    world.Move({200, 200});
    world.Move({260, 190});  // moving on does not start again
    world.Up({260, 190});
    world.Step();
    EXPECT_EQ(log->notes,
              (std::vector<std::string>{"touch start", "move start", "touch release", "move end"}));
    log->notes.clear();
    Input::SetKey("A", true);
    world.Step(2);
    Input::SetKey("A", false);
    world.Step(2);
    EXPECT_EQ(log->notes, (std::vector<std::string>{"move start", "move end"}));
}

TEST_F(Stick, MoveSpeedZeroHoldsThePlayerAndGravityStillPulls) {
    stick->MoveSpeed = 0;  // a bite's freeze
    world.Down({160, 160});
    world.Move({400, 160});
    EXPECT_NEAR(Travel(20).magnitude(), 0, 1e-4);
    EXPECT_TRUE(stick->moving());
    world.Up({400, 160});
    stick->SetMoveSpeed(5);
    player->SetPosition({0, 4, 0});
    world.Step(90);
    EXPECT_NEAR(player->position().y, 1.02f, 0.03f);
}

}  // namespace
