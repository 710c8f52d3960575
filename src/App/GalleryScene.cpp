// The gallery: every piece of the presentation layer in one lit scene, for eyes and render tests.
#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/Render/SpriteRenderer.h"

namespace {

std::shared_ptr<Material> Mat(Color c, float smooth = 0.2f) {
    auto m = Material::Create(c);
    m->smoothness = smooth;
    return m;
}

MeshRenderer& Prop(const std::string& name, PrimitiveType type, Vector3 pos, Vector3 scale,
                   std::shared_ptr<Material> mat, Transform* parent = nullptr) {
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetLocalPosition(pos);
    g.transform().SetLocalScale(scale);
    auto& r = g.AddComponent<MeshRenderer>();
    r.SetPrimitive(type);
    r.sharedMaterial = std::move(mat);
    return r;
}

struct Look {
    Color skin, shirt, pants;
};

// A character of the game's templates: "Characters" holds the bones, "Characters/Body" the renderer.
GameObject& Character(const std::string& name, Vector3 pos, float yaw, const Look& look) {
    GameObject& root = GameObject::Create(name);
    root.transform().SetPosition(pos);
    root.transform().SetEulerAngles({0, yaw, 0});
    GameObject& chars = GameObject::Create("Characters", &root.transform());
    GameObject& body = GameObject::Create("Body", &chars.transform());
    body.transform().SetLocalPosition({0, 0.95f, 0});
    auto bone = [&](const char* n, Vector3 p, Transform& parent) -> Transform& {
        GameObject& g = GameObject::Create(n, &parent);
        g.transform().SetLocalPosition(p);
        return g.transform();
    };
    Transform& head = bone("Head", {0, 0.6f, 0}, body.transform());
    Transform& armL = bone("ArmL", {-0.37f, 0.5f, 0}, body.transform());
    Transform& armR = bone("ArmR", {0.37f, 0.5f, 0}, body.transform());
    Transform& legL = bone("LegL", {-0.15f, 0.0f, 0}, body.transform());
    Transform& legR = bone("LegR", {0.15f, 0.0f, 0}, body.transform());
    auto& skin = body.AddComponent<SkinnedMeshRenderer>();
    auto skinMat = Mat(look.skin), shirt = Mat(look.shirt), pants = Mat(look.pants);
    skin.sharedMaterial = shirt;
    skin.AddPart(body.transform(), PrimitiveType::Box, shirt, {0.58f, 0.62f, 0.34f}, {0, 0.26f, 0});
    skin.AddPart(head, PrimitiveType::Sphere, skinMat, {0.52f, 0.52f, 0.5f}, {0, 0.2f, 0});
    skin.AddPart(armL, PrimitiveType::Capsule, shirt, {0.17f, 0.27f, 0.17f}, {0, -0.24f, 0});
    skin.AddPart(armR, PrimitiveType::Capsule, shirt, {0.17f, 0.27f, 0.17f}, {0, -0.24f, 0});
    skin.AddPart(legL, PrimitiveType::Capsule, pants, {0.21f, 0.46f, 0.21f}, {0, -0.46f, 0});
    skin.AddPart(legR, PrimitiveType::Capsule, pants, {0.21f, 0.46f, 0.21f}, {0, -0.46f, 0});
    return root;
}

void Building(Vector3 pos, Vector3 size, Color wall) {
    auto m = Mat(wall, 0.1f);
    m->texture = ProceduralTexture::Windows;
    m->textureColor = Color(0.25f, 0.35f, 0.5f, 1);
    m->textureScale = 4;
    Prop("Building", PrimitiveType::Box, pos + Vector3(0, size.y * 0.5f, 0), size, m);
    Prop("Roof", PrimitiveType::Box, pos + Vector3(0, size.y + 0.15f, 0), {size.x + 0.3f, 0.3f, size.z + 0.3f},
         Mat(Color(0.35f, 0.3f, 0.32f, 1)));
}

void Tree(Vector3 pos, float s) {
    Prop("Trunk", PrimitiveType::Cylinder, pos + Vector3(0, 0.6f * s, 0), {0.3f * s, 0.6f * s, 0.3f * s},
         Mat(Color(0.45f, 0.3f, 0.18f, 1)));
    Prop("Leaves", PrimitiveType::Cone, pos + Vector3(0, 2.0f * s, 0), {1.8f * s, 2.0f * s, 1.8f * s},
         Mat(Color(0.28f, 0.62f, 0.3f, 1)));
    Prop("Leaves", PrimitiveType::Cone, pos + Vector3(0, 2.8f * s, 0), {1.3f * s, 1.6f * s, 1.3f * s},
         Mat(Color(0.33f, 0.7f, 0.34f, 1)));
}

void BuildWorld() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 7.5f, -13});
    cam.transform().LookAt(Vector3(0, 1.2f, 3));
    cam.AddComponent<Camera>().fieldOfView = 50;

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -35, 0});
    sun.AddComponent<Light>();
    RenderSettings::Reset();

    auto grass = Mat(Color(0.47f, 0.74f, 0.38f, 1), 0.05f);
    grass->texture = ProceduralTexture::Checker;
    grass->textureColor = Color(0.44f, 0.70f, 0.36f, 1);
    grass->textureScale = 8;
    Prop("Ground", PrimitiveType::Plane, {0, 0, 10}, {8, 1, 8}, grass);
    auto road = Mat(Color(0.36f, 0.37f, 0.4f, 1), 0.1f);
    Prop("Road", PrimitiveType::Box, {0, 0.01f, 10}, {6, 0.02f, 80}, road);
    auto paint = Mat(Color(0.95f, 0.9f, 0.6f, 1));
    for (int i = 0; i < 12; ++i) Prop("Stripe", PrimitiveType::Box, {0, 0.03f, -4.0f + float(i) * 5}, {0.25f, 0.02f, 2}, paint);

    Building({-9, 0, 12}, {5, 7, 5}, Color(0.93f, 0.78f, 0.62f, 1));
    Building({9, 0, 14}, {6, 9, 5}, Color(0.72f, 0.82f, 0.92f, 1));
    Building({-3, 0, 26}, {7, 12, 5}, Color(0.9f, 0.66f, 0.66f, 1));
    Tree({-5.5f, 0, 3}, 1.0f);
    Tree({5.5f, 0, 5}, 1.2f);
    Tree({-6.5f, 0, 8}, 0.9f);

    auto barrel = Mat(Color(0.9f, 0.35f, 0.2f, 1), 0.4f);
    barrel->texture = ProceduralTexture::Stripes;
    barrel->textureColor = Color(0.95f, 0.95f, 0.9f, 1);
    barrel->textureScale = 6;
    Prop("Barrel", PrimitiveType::Cylinder, {3.6f, 0.5f, 0.5f}, {0.7f, 0.5f, 0.7f}, barrel);
    auto crate = Mat(Color(0.78f, 0.58f, 0.32f, 1));
    crate->texture = ProceduralTexture::Checker;
    crate->textureColor = Color(0.68f, 0.48f, 0.25f, 1);
    crate->textureScale = 2;
    Prop("Crate", PrimitiveType::Box, {-3.6f, 0.5f, 0.2f}, {1, 1, 1}, crate);
    auto glass = Mat(Color(0.4f, 0.8f, 1.0f, 0.45f), 0.8f);
    Prop("Glass", PrimitiveType::Sphere, {-2.0f, 0.6f, -1.5f}, {1.2f, 1.2f, 1.2f}, glass);
    auto glow = Mat(Color(0.2f, 0.2f, 0.2f, 1));
    glow->emissionColor = Color(1.0f, 0.55f, 0.1f, 1);
    Prop("Beacon", PrimitiveType::Capsule, {2.2f, 0.5f, -1.8f}, {0.4f, 0.25f, 0.4f}, glow);

    // Planted colours for the render test: pure unlit swatches.
    auto red = Mat(Color(1, 0, 0, 1));
    red->unlit = true;
    Prop("PlantRed", PrimitiveType::Box, {-1.0f, 0.6f, -5}, {0.8f, 0.8f, 0.8f}, red);
    // A hidden renderer in front of the sky must leave the sky showing.
    auto magenta = Mat(Color(1, 0, 1, 1));
    magenta->unlit = true;
    Prop("Hidden", PrimitiveType::Box, {0, 9.0f, 6}, {3, 3, 3}, magenta).SetEnabled(false);

    Character("Runner", {0, 0, 2}, 20, {Color(0.98f, 0.8f, 0.66f, 1), Color(0.95f, 0.45f, 0.3f, 1), Color(0.25f, 0.3f, 0.5f, 1)});
    Character("Zombie", {-2.2f, 0, 4}, 140, {Color(0.55f, 0.78f, 0.45f, 1), Color(0.45f, 0.4f, 0.35f, 1), Color(0.3f, 0.28f, 0.25f, 1)});
    Character("Police", {2.4f, 0, 5}, 200, {Color(0.95f, 0.78f, 0.62f, 1), Color(0.2f, 0.35f, 0.75f, 1), Color(0.12f, 0.15f, 0.3f, 1)});

    GameObject& rail = GameObject::Create("Rail");
    auto& line = rail.AddComponent<LineRenderer>();
    line.startWidth = 0.15f;
    line.endWidth = 0.05f;
    line.startColor = Color(1, 0.9f, 0.2f, 1);
    line.endColor = Color(1, 0.3f, 0.2f, 1);
    for (int i = 0; i <= 16; ++i) {
        float t = float(i) / 16.0f;
        line.positions.push_back({-4 + 8 * t, 0.1f + 2.2f * std::sin(t * Mathf::PI), 8});
    }

    GameObject& bar = GameObject::Create("HpBar");
    bar.transform().SetPosition({-2.2f, 2.3f, 4});
    auto& back = bar.AddComponent<SpriteRenderer>();
    back.sprite.shape = SpriteShape::RoundedRect;
    back.sprite.size = {1.0f, 0.16f};
    back.color = Color(0.1f, 0.1f, 0.1f, 0.7f);
    GameObject& strip = GameObject::Create("Bar", &bar.transform());
    strip.transform().SetLocalPosition({-0.15f, 0, -0.01f});
    strip.transform().SetLocalScale({0.7f, 1, 1});
    auto& fill = strip.AddComponent<SpriteRenderer>();
    fill.sprite.size = {1.0f, 0.12f};
    fill.color = Color(0.9f, 0.2f, 0.2f, 1);
}

const bool kRegistered = [] {
    SceneManager::Register("gallery", [] { BuildWorld(); });
    return true;
}();

}  // namespace
