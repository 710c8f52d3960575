// The small pieces of feedback the scenes are made of: UI motion that replays whenever it shows, a
// character rising out of the ground, a flash on a hit, a coin flying to its counter.
#include <gtest/gtest.h>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/Primitive.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Scripts/Common/FlashRenderers.h"
#include "Scripts/Common/RiseIn.h"
#include "Scripts/Common/UIFlyTo.h"
#include "Scripts/Common/UITween.h"

namespace {

// Fixture for the effect tests. Time scale and screen size are static state shared by the whole
// test program, so both are put back after each test; otherwise a test that pauses the clock would
// leave it stopped for the next one.
class Feedback : public testing::Test {
protected:
    void SetUp() override { Time::SetTimeScale(1); }
    void TearDown() override {
        Time::SetTimeScale(1);
        Screen::SetSize(1280, 720);
    }
    // Steps frames of 0.1 s until the game clock has moved on by seconds.
    void Run(float seconds) {
        // The target sits a millisecond early so that rounding in the summed 0.1 s frames does not
        // cost an extra frame: Run(0.2f) from zero aims at 0.199 and ends after the second step.
        // The loop waits on the scaled clock, so at time scale 0 it would not end; the pause test
        // calls world.Step itself.
        const float end = Time::time() + seconds - 0.001f;
        do world.Step();
        while (Time::time() < end);
    }
    TestWorld world{0.1};
};

TEST_F(Feedback, ATweenWaitsBlendsAndHidesAndReplaysEachTimeItShows) {
    GameObject& g = GameObject::Create("Popup");
    // Built while inactive, so the tween's settings, the position and the alpha of 0.8 are all in
    // place before SetActive(true) starts the first play.
    g.SetActive(false);
    auto& rt = g.AddComponent<RectTransform>();
    rt.anchoredPosition = {10, 20};
    auto& image = g.AddComponent<Image>();
    image.color = Color(1, 1, 1, 0.8f);
    auto& tween = g.AddComponent<UITween>();
    tween.Delay = 0.2f;
    tween.Duration = 0.4f;
    tween.From = 0;
    tween.To = 1;
    tween.EndOffset = {0, 50};
    tween.HideAtEnd = true;
    g.SetActive(true);
    EXPECT_FLOAT_EQ(image.color.a, 0) << "the first frame it shows already starts from the beginning";
    EXPECT_EQ(rt.anchoredPosition, Vector2(10, 20));
    Run(0.2f);
    EXPECT_FLOAT_EQ(image.color.a, 0) << "still waiting";
    Run(0.2f);
    // After 0.4 s, 0.2 s went to the delay and 0.2 s of the 0.4 s duration has run, so the blend
    // is 0.5 and the alpha 0.8 * 0.5 = 0.4. The alpha follows time evenly, while the offset is
    // eased and has already passed its midpoint of 25.
    EXPECT_NEAR(image.color.a, 0.4f, 1e-4f) << "half way: the graphic's own alpha times the blend";
    EXPECT_GT(rt.anchoredPosition.y, 20 + 25) << "the motion eases out";
    Run(0.2f);
    // Delay and duration add up to 0.6 s, now used up. The tween hides its object and gives the
    // graphic its own alpha back, but leaves the position at the end of the move, 20 + 50 = 70.
    EXPECT_FALSE(g.activeSelf());
    EXPECT_FLOAT_EQ(image.color.a, 0.8f);
    EXPECT_EQ(rt.anchoredPosition, Vector2(10, 70));

    g.SetActive(true);
    EXPECT_FLOAT_EQ(image.color.a, 0) << "shown again, it plays again from the start";
    // The replay starts from the original 20, not from the 70 where the last play stopped, so
    // repeated shows do not push the popup further up each time.
    EXPECT_EQ(rt.anchoredPosition, Vector2(10, 20));
}

TEST_F(Feedback, AnUnscaledTweenRunsThroughAPauseAndAScaledOneWaits) {
    GameObject& g = GameObject::Create("Fade");
    g.SetActive(false);
    auto& image = g.AddComponent<Image>();
    auto& scaled = g.AddComponent<UITween>();
    scaled.From = 0;
    scaled.Duration = 0.3f;
    g.SetActive(true);
    GameObject& h = GameObject::Create("Banner");
    h.SetActive(false);
    h.AddComponent<Image>();
    auto& unscaled = h.AddComponent<UITween>();
    unscaled.Unscaled = true;
    unscaled.Duration = 0.3f;
    h.SetActive(true);
    // Both tweens are already showing when the clock stops. Five frames of 0.1 s exceed the 0.3 s
    // duration, so the unscaled one finishes and its progress stays at 1, while the scaled one
    // does not leave its starting alpha of 0.
    Time::SetTimeScale(0);
    world.Step(5);
    EXPECT_FLOAT_EQ(scaled.progress(), 0);
    EXPECT_FLOAT_EQ(unscaled.progress(), 1);
    EXPECT_FLOAT_EQ(image.color.a, 0);
}

TEST_F(Feedback, ACharacterRisesFromBelowToWhereItWasAuthoredEveryTimeItAppears) {
    GameObject& root = GameObject::Create("zombie");
    GameObject& body = GameObject::Create("Characters", &root.transform());
    body.SetActive(false);
    body.transform().SetLocalPosition({0, 0.1f, 0});
    auto& rise = body.AddComponent<RiseIn>();
    rise.Depth = 0.5f;
    rise.Time = 0.4f;
    body.SetActive(true);
    // The climb starts Depth below the authored height: 0.1 - 0.5 = -0.4. It works on the local
    // position, so the parent's place does not matter.
    EXPECT_NEAR(body.transform().localPosition().y, -0.4f, 1e-5f);
    Run(0.2f);
    const float halfway = body.transform().localPosition().y;
    // Half of the 0.4 s has passed. An even climb would be at -0.4 + 0.25 = -0.15, so being above
    // that shows the easing.
    EXPECT_GT(halfway, -0.4f + 0.25f) << "it eases out: most of the climb comes first";
    EXPECT_LT(halfway, 0.1f);
    Run(0.3f);
    EXPECT_NEAR(body.transform().localPosition().y, 0.1f, 1e-5f);
    body.SetActive(false);
    body.SetActive(true);
    // Appearing again starts from -0.4 once more. The authored 0.1 has to remain the reference, or
    // the body would sink or drift with each appearance.
    EXPECT_NEAR(body.transform().localPosition().y, -0.4f, 1e-5f);
}

TEST_F(Feedback, AHitFlashLightsTheTargetsBodyAndGivesEveryMaterialBackAfterwards) {
    GameObject& player = GameObject::Create("Player");
    GameObject& box = CreatePrimitive(PrimitiveType::Box, &player.transform());
    auto& r = *box.GetComponent<MeshRenderer>();
    r.material().emissionColor = Color(0.1f, 0, 0, 1);
    GameObject& bodyObject = GameObject::Create("Body", &player.transform());
    auto& body = bodyObject.AddComponent<SkinnedMeshRenderer>();
    body.materials = {MaterialDesc{}};
    // Two parts share a body with a single material. The second part's own material pointer is
    // checked for null at the end, so the flash may not leave a material behind on it.
    body.parts.resize(2);
    body.parts[0].materialIndex = 0;
    world.Step();
    // The address is kept, not a copy, because the test asks for the very same material object
    // after the flash and not merely one with equal colours.
    const Material* before = &body.PartMaterial(body.parts[0]);

    GameObject& marker = GameObject::Create("GetHit");
    marker.SetActive(false);
    auto& flash = marker.AddComponent<FlashRenderers>();
    flash.Target = &player;
    flash.Time = 0.15f;
    flash.FlashColor = Color(1, 1, 1, 1);
    marker.SetActive(true);
    EXPECT_EQ(r.drawMaterial().emissionColor, Color(1, 1, 1, 1));
    // Flashing the player reaches renderers of both kinds on its child objects, and each part of a
    // skinned body.
    for (const auto& part : body.parts) EXPECT_EQ(body.PartMaterial(part).emissionColor, Color(1, 1, 1, 1));
    EXPECT_TRUE(flash.flashing());

    // Hit again at once (the marker goes off and on): the glow of the first hit is not taken as the own.
    marker.SetActive(false);
    // The second flash begins before any frame has passed. Run(0.2f) then outlasts its 0.15 s: the
    // frame at 0.1 still glows and the one at 0.2 ends it.
    marker.SetActive(true);
    Run(0.2f);
    EXPECT_FALSE(flash.flashing());
    EXPECT_EQ(r.drawMaterial().emissionColor, Color(0.1f, 0, 0, 1));
    EXPECT_EQ(&body.PartMaterial(body.parts[0]), before);
    EXPECT_EQ(body.parts[1].material, nullptr);
}

// Adds what a flight from the world to the canvas needs: the engine modules, a tagged main camera,
// and a canvas with a display and a counter icon.
class CoinFlight : public Feedback {
protected:
    void SetUp() override {
        Feedback::SetUp();
        Screen::SetSize(1280, 720);
        EngineModules::InstallAll(world);
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 10, -8});
        // Pitched 50 degrees down from height 10 and 8 units back, the view axis meets the ground
        // near the origin, since 10 / tan(50°) is about 8.4. An effect at the origin therefore
        // appears close to the middle of the screen.
        cam.transform().SetRotation(Quaternion::Euler(50, 0, 0));
        cam.AddComponent<Camera>();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        // The display under the panels, stretched over a canvas a little wider than the reference.
        GameObject& hud = GameObject::Create("HUD", &canvas.transform());
        hud.AddComponent<RectTransform>().Stretch();
        GameObject& icon = GameObject::Create("Icon", &hud.transform());
        icon.AddComponent<RectTransform>().Place({0, 1}, {60, -60}, {40, 40});
    }
    // The paths and time are filled in after the component is added but before the first
    // world.Step, and the tests look for the flyer only after that step.
    UIFlyTo& Coin(const std::string& target) {
        GameObject& fx = GameObject::Create("FX_getCoin");
        auto& fly = fx.AddComponent<UIFlyTo>();
        fly.CanvasPath = "/Canvas/HUD";
        fly.TargetPath = target;
        fly.Time = 0.6f;
        return fly;
    }
};

TEST_F(CoinFlight, ACoinLeavesTheBiteOnScreenAndLandsOnTheCounter) {
    UIFlyTo& fly = Coin("/Canvas/HUD/Icon");
    world.Step();
    ASSERT_NE(fly.flyer(), nullptr);
    auto* rt = fly.flyer()->GetComponent<RectTransform>();
    const Vector2 start = rt->anchoredPosition;
    // The bite is straight ahead of the camera; the first frame of the flight has begun to ease away.
    EXPECT_GT(start.x, 600);
    EXPECT_LE(start.x, 640);
    EXPECT_GT(start.y, 200);
    EXPECT_LT(start.y, 520);
    EXPECT_EQ(fly.flyer()->transform().parent(), &GameObject::Find("/Canvas/HUD")->transform())
        << "under the display, so panels cover it";
    const Rect landing = GameObject::Find("/Canvas/HUD/Icon")->GetComponent<RectTransform>()->canvasRect();
    Run(0.4f);
    const Vector2 late = rt->anchoredPosition;
    // One step plus Run(0.4f) makes about 0.5 s of the 0.6 s flight. The check compares distance
    // left with distance covered, so it holds whatever the exact easing curve.
    EXPECT_LT((late - landing.center()).magnitude(), (late - start).magnitude()) << "most of the way there";
    Run(0.2f);
    EXPECT_EQ(fly.flyer(), nullptr);
    // The effect lets go of its flyer first; the lookup by path is made one frame later, when the
    // destroyed object has left the scene.
    world.Step();
    EXPECT_EQ(GameObject::Find("/Canvas/HUD/FlyingCoin"), nullptr) << "landed, the coin is gone";
}

TEST_F(CoinFlight, WithoutItsCounterOrWhenTheEffectGoesNothingIsLeftOnTheCanvas) {
    UIFlyTo& lost = Coin("/Canvas/HUD/Nowhere");
    world.Step();
    EXPECT_EQ(lost.flyer(), nullptr);
    UIFlyTo& cut = Coin("/Canvas/HUD/Icon");
    world.Step();
    ASSERT_NE(cut.flyer(), nullptr);
    // The coin hangs under the display and not under the effect, so destroying the effect does not
    // take it along as a child. The effect has to remove it itself.
    Destroy(cut.gameObject());
    world.Step();
    EXPECT_EQ(GameObject::Find("/Canvas/HUD/FlyingCoin"), nullptr);
}

}  // namespace
