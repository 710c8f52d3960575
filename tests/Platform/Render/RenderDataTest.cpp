// Characters and props composed from primitives in scene data: every render component's fields
// read from a file, equal materials shared (so crowds batch), and clones that keep their look.
#include <gtest/gtest.h>

#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/Render/SpriteRenderer.h"

namespace {

// Loads scene text in one of two ways. Without `problems`, an error in the data fails the calling
// test; with it, the errors are handed over unjudged, for tests that expect the load to be
// refused.
std::vector<GameObject*> Load(const std::string& text, std::vector<std::string>* problems = nullptr) {
    std::vector<std::string> errors;
    auto roots = SceneFiles::LoadText(text, "test.json", errors);
    if (problems)
        *problems = errors;
    else
        EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    // A load that yields no value becomes an empty list, so callers need not handle an empty
    // optional.
    return roots.value_or(std::vector<GameObject*>{});
}

GameObject& At(const char* path) {
    GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return *g;
}

// Shared by the two tests below, whose expected numbers come from it. The renderer has its own
// "material" as well as a "materials" list; a part's "material" is an index into that list.
// Heights add up along the hierarchy: Body stands at 0.95, so ArmL at 0.5 below it in the tree is
// at 1.45 in the world.
const char* kZombie = R"({"objects": [
  {"name": "Zombie", "children": [
    {"name": "Characters", "children": [
      {"name": "Body", "position": [0, 0.95, 0],
       "components": [{"type": "SkinnedMeshRenderer",
         "material": {"color": "#808080"},
         "materials": [{"color": [0.55, 0.78, 0.45]}, {"color": "#6b5a4a", "texture": "stripes", "textureScale": 3}],
         "parts": [
           {"mesh": "box", "material": 1, "scale": [0.58, 0.62, 0.34], "offset": [0, 0.26, 0]},
           {"bone": "./Head", "mesh": "sphere", "material": 0, "scale": [0.5, 0.5, 0.5]},
           {"bone": "./ArmL", "mesh": "capsule", "rotation": [90, 0, 0]}]}],
       "children": [{"name": "Head", "position": [0, 0.6, 0]}, {"name": "ArmL", "position": [-0.37, 0.5, 0]}]}]},
    {"name": "Hat", "position": [0, 2, 0], "components": [{"type": "MeshRenderer", "mesh": "cone",
       "castShadows": false, "material": {"color": [1, 0.2, 0.1, 1], "emissive": "#ff8000", "smoothness": 0.8}}]}]}]})";

TEST(RenderData, ACharacterComposedInDataHasItsPartsBonesAndMaterials) {
    TestWorld world;
    Load(kZombie);
    auto& body = *At("Zombie/Characters/Body").GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(body.parts.size(), 3u);
    EXPECT_EQ(body.parts[0].bone.get(), nullptr);  // the renderer's own object
    // "./Head" is resolved from the object that holds the renderer, so it means Body's own child.
    EXPECT_EQ(body.parts[1].bone.get(), &At("Zombie/Characters/Body/Head").transform());
    EXPECT_EQ(body.parts[1].shape, PrimitiveType::Sphere);
    EXPECT_EQ(body.parts[2].shape, PrimitiveType::Capsule);
    // A pitch of 90 degrees is a singular point of Euler angles, where tiny rounding errors in a
    // rotation grow large in the angle, so the tolerance is wider here.
    EXPECT_NEAR(body.parts[2].rotation.eulerAngles().x, 90, 0.05);
    // Part 0 names index 1, the second entry of the list: the striped one with a texture scale of
    // 3.
    EXPECT_EQ(body.PartMaterial(body.parts[0]).texture, ProceduralTexture::Stripes);
    EXPECT_FLOAT_EQ(body.PartMaterial(body.parts[0]).textureScale, 3);
    // Index 0 is a real index, the first entry with green 0.78, and must not be taken for a
    // missing one.
    EXPECT_FLOAT_EQ(body.PartMaterial(body.parts[1]).color.g, 0.78f);
    // No index: the renderer's own material.
    EXPECT_FLOAT_EQ(body.PartMaterial(body.parts[2]).color.r, 128 / 255.0f);

    auto& hat = *At("Zombie/Hat").GetComponent<MeshRenderer>();
    EXPECT_EQ(hat.primitive, PrimitiveType::Cone);
    EXPECT_FALSE(hat.castShadows);
    // The data does not mention this field, so it shows that an absent key leaves the default of
    // true.
    EXPECT_TRUE(hat.receiveShadows);
    // "#ff8000" holds the bytes 255, 128 and 0, giving 1, 128/255 and 0; with no alpha digits the
    // alpha is 1.
    EXPECT_EQ(hat.drawMaterial().emissionColor, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(hat.drawMaterial().smoothness, 0.8f);
    // Parts sit where their bones are: the box reaches down to the body's origin, the arm's
    // capsule (radius 0.5, lying along z at the shoulder) reaches highest.
    Bounds b = body.bounds();
    // Body height 0.95 plus the part's offset 0.26, less half the box's height of 0.62, gives
    // 0.90.
    EXPECT_NEAR(b.min().y, 0.95f + 0.26f - 0.31f, 1e-3);
    // Turned by 90 degrees, the capsule adds only its radius to the height: 0.95 + 0.5 + 0.5 =
    // 1.95. The head's top is lower, at 0.95 + 0.6 + 0.25 = 1.80.
    EXPECT_NEAR(b.max().y, 0.95f + 0.5f + 0.5f, 1e-3);
}

TEST(RenderData, ClonesShareTheOriginalsMaterialsAndRemapTheirBones) {
    TestWorld world;
    Load(kZombie);
    GameObject& original = At("Zombie");
    GameObject& clone = Instantiate(original);
    // Both trees hold the same child names, so each is searched from its own root rather than
    // through the world-wide lookup of At.
    auto& a = *original.transform().Find("Characters/Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    auto& b = *clone.transform().Find("Characters/Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    // The bone must lie in the clone's own tree; a reference kept to the original's Head would tie
    // the clone's part to the other character's pose.
    EXPECT_EQ(b.parts[1].bone.get(), clone.transform().Find("Characters/Body/Head"));
    // Addresses are compared, not values: equal copies would fail. The loop covers both the
    // indexed materials and the renderer's own one, used by part 2.
    for (size_t i = 0; i < a.parts.size(); ++i)
        EXPECT_EQ(&a.PartMaterial(a.parts[i]), &b.PartMaterial(b.parts[i]));
    auto* hatA = original.transform().Find("Hat")->gameObject().GetComponent<MeshRenderer>();
    auto* hatB = clone.transform().Find("Hat")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(hatA->sharedMaterial, hatB->sharedMaterial);
    // A tint in code is the clone's own; the original keeps its colour.
    hatB->SetColor(Color(0, 0, 1, 1));
    EXPECT_NE(hatA->sharedMaterial, hatB->sharedMaterial);
    // The hat's red is 1 in the data and 0 in the tint, so a tint written through to the shared
    // material would show here as 0.
    EXPECT_FLOAT_EQ(hatA->drawMaterial().color.r, 1);
}

TEST(RenderData, CameraLightLinesSpritesAndLightingReadFromData) {
    TestWorld world;
    // The lighting settings are static and outlive a world, so they are reset before the load and
    // again at the end, which keeps the fog switched off here from reaching later tests.
    RenderSettings::Reset();
    Load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5,
         "farClipPlane": 300, "backgroundColor": "#102030", "depth": 2}]},
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.2, "shadows": false,
         "shadowStrength": 0.4, "shadowDistance": 60, "color": [1, 0.9, 0.8]}]},
      {"name": "Env", "components": [{"type": "SceneLighting", "fog": false, "ambientIntensity": 0.7, "fogEndDistance": 90}]},
      {"name": "Rail", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]], "useWorldSpace": false,
         "startWidth": 0.3, "endWidth": 0.1, "startColor": "#ff0000", "endColor": "#0000ff"}]},
      {"name": "Bar", "components": [{"type": "SpriteRenderer", "sprite": {"shape": "roundedRect", "size": [1, 0.16]},
         "color": [0.9, 0.2, 0.2, 1], "sortingOrder": 3, "enabled": false}]}]})");
    Camera& cam = *At("Cam").GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 45);
    EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, 300);
    EXPECT_EQ(cam.depth, 2);
    Light& sun = *At("Sun").GetComponent<Light>();
    EXPECT_FALSE(sun.shadows);
    EXPECT_FLOAT_EQ(sun.shadowDistance, 60);
    // No frame has been stepped yet: the SceneLighting component's values must be in the static
    // settings as soon as the load returns.
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 0.7f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 90);
    LineRenderer& line = *At("Rail").GetComponent<LineRenderer>();
    // Fatal on a mismatch, since the next line indexes the second position.
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.positions[1], Vector3(1, 2, 3));
    EXPECT_FALSE(line.useWorldSpace);
    EXPECT_FLOAT_EQ(line.startWidth, 0.3f);
    EXPECT_EQ(line.endColor, Color(0, 0, 1, 1));
    SpriteRenderer& bar = *At("Bar").GetComponent<SpriteRenderer>();
    EXPECT_EQ(bar.sprite.shape, SpriteShape::RoundedRect);
    EXPECT_FLOAT_EQ(bar.sprite.width(), 1);
    EXPECT_EQ(bar.sortingOrder, 3);
    EXPECT_FALSE(bar.enabled());
    RenderSettings::Reset();
}

// The main camera: the lowest depth among the enabled cameras on active objects tagged "MainCamera",
// following changes to the tag, the activity and the cameras' lives.
TEST(RenderData, TheMainCameraFollowsTagsActivityAndDepth) {
    TestWorld world;
    // Each camera that must be passed over has a lower depth than Near's 1: Untagged -3, Off -5,
    // Hidden -4. Were the check of the tag, the enabled flag or the activity dropped, that camera
    // would win and the first expectation would fail.
    Load(R"({"objects": [
      {"name": "Far", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 5}]},
      {"name": "Near", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 1}]},
      {"name": "Untagged", "components": [{"type": "Camera", "depth": -3}]},
      {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "depth": -5, "enabled": false}]},
      {"name": "Hidden", "tag": "MainCamera", "active": false, "components": [{"type": "Camera", "depth": -4}]}]})");
    Camera* far = At("Far").GetComponent<Camera>();
    GameObject& nearObject = At("Near");
    Camera* near = nearObject.GetComponent<Camera>();
    Camera* off = At("Off").GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), near);
    nearObject.SetActive(false);
    EXPECT_EQ(Camera::main(), far);
    nearObject.SetActive(true);
    EXPECT_EQ(Camera::main(), near);
    // Near is still active and enabled with the lower depth; losing the tag alone is enough to
    // hand over to Far.
    nearObject.SetTag("Untagged");
    EXPECT_EQ(Camera::main(), far);
    off->SetEnabled(true);
    EXPECT_EQ(Camera::main(), off);
    // With Off disabled again, Far is the last camera that qualifies, so destroying its object
    // must leave no main camera at all.
    off->SetEnabled(false);
    // Gone at once, though the object itself goes at the end of the frame.
    Destroy(far->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // The step carries the world past the end of the frame, to check that the actual removal does
    // not bring a camera back.
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderData, UnknownMeshTextureAndSpriteNamesStopTheLoad) {
    struct Case {
        const char* component;
        const char* expect;
    };
    // Each component holds a single mistake, paired with the JSON path that the message must
    // contain. The rows cover unknown names for a mesh, a texture and a sprite shape, a misspelt
    // key, and a bone path that leads to no object.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "mesh": "teapot"})", "/mesh"},
        {R"({"type": "MeshRenderer", "material": {"texture": "marble"}})", "/material/texture"},
        {R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})", "/material/colour"},
        {R"({"type": "SpriteRenderer", "sprite": {"shape": "skull"}})", "/sprite/shape"},
        {R"({"type": "SkinnedMeshRenderer", "parts": [{"bone": "./Missing"}]})", "/parts/0/bone"},
    };
    for (const Case& c : cases) {
        // A fresh world for each row, so that nothing left by one load can affect the next.
        TestWorld world;
        std::vector<std::string> problems;
        Load(std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}", &problems);
        // Exactly one problem, so a mistake must not set off follow-up errors. It is fatal because
        // the next line reads the first entry; a failure also ends the test before the remaining
        // rows.
        ASSERT_EQ(problems.size(), 1u) << c.component;
        // Looks for the path anywhere in the message, which leaves the rest of the wording free to
        // change.
        EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
    }
}

}  // namespace
