// Menus written in scene data: widgets read from a file, clicks and slider moves reaching the
// methods the file binds them to, and scripted clicks by object path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Core/Log.h"
#include "Platform/Data/DataTestTypes.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Input/InputScript.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "UITestWorld.h"

namespace {

// The tests find these objects by path, so a renamed object breaks them. The reference resolution
// equals the test world's 1280×720 screen, so the canvas scale is 1 and sizes here are screen
// pixels. The bindings all lead to the Probe on /Game, where the tests read what arrived. The icon
// and the fill are no raycast targets, which leaves presses to the button and slider beneath them.
const char* kMenu = R"({"objects": [
  {"name": "Game", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
   "children": [
    {"name": "Main", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
      {"name": "btnPause", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-20, -20], "sizeDelta": [80, 80]},
         {"type": "Image", "sprite": "circle", "color": "#f5a623"},
         {"type": "Button", "pressedColor": [0.7, 0.7, 0.7, 1],
          "onClick": [{"target": "/Game", "component": "Probe", "method": "Hit", "argument": 3},
                      {"target": "/Game", "component": "Probe", "method": "Ping"}]}],
       "children": [{"name": "Icon", "components": [
         {"type": "RectTransform", "sizeDelta": [44, 44]},
         {"type": "Image", "sprite": "pause", "raycastTarget": false, "preserveAspect": true}]}]},
      {"name": "money", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "anchoredPosition": [24, -24], "sizeDelta": [200, 54]},
         {"type": "Image", "sprite": "roundedRect", "cornerRadius": 27, "color": [0.1, 0.12, 0.18, 0.72]}],
       "children": [{"name": "Text", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "金币 1,250", "fontSize": 28, "alignment": "MiddleRight", "outline": true,
          "outlineColor": "#00000099", "color": "#ffffff"}]}]},
      {"name": "volume", "components": [
         {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 30]},
         {"type": "Image", "sprite": "roundedRect"},
         {"type": "Slider", "interactable": true, "value": 0.25, "fillRect": "./Fill",
          "onValueChanged": [{"target": "/Game", "component": "Probe", "method": "Scale", "argument": 0}]}],
       "children": [{"name": "Fill", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Image", "sprite": "roundedRect", "imageType": "Filled", "fillAmount": 0.5, "raycastTarget": false}]}]}]}]}]})";

// Loads the menu into a fresh world for each test. The world is a member, so it exists before
// SetUp loads anything into it.
class UIData : public testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        SceneFiles::LoadText(kMenu, "menu.json", errors);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null probe.
        ASSERT_TRUE(errors.empty()) << testing::PrintToString(errors);
        world.Step();
        probe = GameObject::Find("/Game")->GetComponent<Probe>();
    }
    // The script belongs to the process, not to the world, and would otherwise play on in the next
    // test.
    void TearDown() override { InputScript::SetProgramScript(std::nullopt); }
    // Installs a JSON script and runs the frames that play it. The frames must reach past the last
    // step's time: at 60 frames a second a step at 0.05 s comes due after 3 frames, so 6 leave
    // room for its effect. A failed parse returns from Play only, and the calling test goes on.
    void Play(const std::string& script, int frames) {
        InputScript s;
        std::string why;
        ASSERT_TRUE(s.Parse(nlohmann::json::parse(script), &why)) << why;
        InputScript::SetProgramScript(std::move(s));
        world.Step(frames);
    }
    UITestWorld world;
    // Not owned: it points into the loaded scene and is good only as long as that object lives.
    Probe* probe = nullptr;
};

TEST_F(UIData, WidgetsReadTheirFieldsFromTheFile) {
    auto* img = GameObject::Find("/Canvas/Main/money")->GetComponent<Image>();
    EXPECT_EQ(img->sprite, SpriteShape::RoundedRect);
    EXPECT_FLOAT_EQ(img->cornerRadius, 27);
    EXPECT_NEAR(img->color.a, 0.72f, 1e-6);
    auto* label = GameObject::Find("/Canvas/Main/money/Text")->GetComponent<Text>();
    EXPECT_EQ(label->text, "金币 1,250");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleRight);
    EXPECT_TRUE(label->outline);
    // The file says nothing about this for the label, so false is the default of Text.
    EXPECT_FALSE(label->raycastTarget);
    auto* fill = GameObject::Find("/Canvas/Main/volume/Fill")->GetComponent<Image>();
    EXPECT_EQ(fill->type, Image::Type::Filled);
    // The slider moves its fill by the anchors and leaves this amount alone, so it is still the
    // file's 0.5 although the slider stands at 0.25. The right anchor checked below was 1 in the
    // file.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    auto* slider = GameObject::Find("/Canvas/Main/volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // Awake placed the fill for the value from the file.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    // Anchor and pivot are both the top right corner, so the left edge is 1280 − 20 − 80 = 1180
    // and the bottom edge 720 − 20 − 80 = 620.
    Rect pause = GameObject::Find("/Canvas/Main/btnPause")->GetComponent<RectTransform>()->screenRect();
    EXPECT_EQ(pause, (Rect{1180, 620, 80, 80}));
}

TEST_F(UIData, AScriptedClickByPathCallsTheBoundMethodsInOrder) {
    Play(R"({"steps": [{"at": 0, "click": "/Canvas/Main/btnPause"}]})", 3);
    // The binding passes 3 to Hit, so one click brings hits to 3. Ping has no argument and counts
    // one per click.
    EXPECT_EQ(probe->hits, 3);
    EXPECT_EQ(probe->pings, 1);
    // Over the icon (no raycast target) the click lands on the button all the same.
    Play(R"({"steps": [{"at": 0, "pointer": "down", "pos": [1220, 660]}, {"at": 0.05, "pointer": "up"}]})",
         6);
    // (1220, 660) is the middle of the button's 1180..1260 by 620..700. This second click adds
    // another 3.
    EXPECT_EQ(probe->hits, 6);
}

TEST_F(UIData, AScriptedClickOnSomethingMissingIsLoggedAndSkipped) {
    Play(R"({"steps": [{"at": 0, "click": "/Canvas/Main/btnNone"}]})", 2);
    EXPECT_EQ(probe->hits, 0);
    bool logged = false;
    // Other messages may have been captured too, so every line is searched for the path.
    for (const auto& l : Log::Captured()) logged |= l.text.find("/Canvas/Main/btnNone") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(UIData, DraggingASliderMovesItsValueAndTellsTheBinding) {
    // The slider spans x 440..840 at y 145..175 (bottom-left origin).
    Play(R"({"steps": [{"at": 0, "pointer": "down", "pos": [540, 160]},
                       {"at": 0.05, "pointer": "move", "pos": [740, 160]},
                       {"at": 0.1, "pointer": "move", "pos": [2000, 160]},
                       {"at": 0.15, "pointer": "up"}]})",
         12);
    auto* slider = GameObject::Find("/Canvas/Main/volume")->GetComponent<Slider>();
    // The last move ends at x 2000, far beyond the slider's right edge at 840: (2000 − 440) / 400
    // would be 3.9, and the value stops at 1. The drag goes on although the pointer has left the
    // slider, because the button is still down.
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(probe->scaled, 1.0f);  // the new value, not the file's placeholder argument
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
}

// Has a suite name of its own because GoogleTest does not let TEST and TEST_F share one, and these
// cases do not want the menu loaded.
TEST(UIDataErrors, WrongWidgetValuesStopTheLoad) {
    struct Case {
        const char* component;
        const char* where;
    };
    // Each case has one wrong value and the end of the path the error must name. The button's
    // target /X is the very object being loaded and it carries a Probe, so only the method name is
    // wrong there; the 0 is the binding's index in the list.
    const Case cases[] = {
        {R"({"type": "Image", "sprite": "skull"})", "/sprite"},
        {R"({"type": "Image", "imageType": "Tiled"})", "/imageType"},
        {R"({"type": "Text", "alignment": "Centre"})", "/alignment"},
        {R"({"type": "Button", "onClick": [{"target": "/X", "component": "Probe", "method": "Nope"}]})",
         "/onClick/0"},
        {R"({"type": "RectTransform", "anchorMin": [0, 0, 0]})", "/anchorMin"},
    };
    for (const Case& c : cases) {
        // A world per case keeps the objects of one load out of the next, as every case names its
        // object X.
        UITestWorld world;
        std::vector<std::string> errors;
        // The broken component is spliced in behind a valid Probe, and the tail closes the
        // component list, the object, the object list and the document.
        SceneFiles::LoadText(std::string(R"({"objects": [{"name": "X", "components": [{"type": "Probe"}, )") +
                                 c.component + "]}]}",
                             "bad.json", errors);
        // Fatal, because the next line reads errors[0].
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
    }
}

}  // namespace
