// The gallery: every piece of the presentation layer in one lit scene, for eyes and render tests.
#include <optional>
#include <string>

#include "App/GalleryScene.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"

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

// ---- UI ----

const Color kInk(0.16f, 0.18f, 0.24f, 1);
const Color kCream(1.0f, 0.98f, 0.94f, 1);

RectTransform& Node(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    std::optional<Vector2> pivot = std::nullopt) {
    GameObject& g = GameObject::Create(name, &parent);
    auto& rt = g.AddComponent<RectTransform>();
    rt.Place(anchor, pos, size, pivot);
    return rt;
}

Image& Panel(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
             float radius = 18, bool shadow = true) {
    if (shadow) {
        auto& sh = Node(name + "Shadow", parent, anchor, pos + Vector2(0, -5), size + Vector2(22, 22));
        auto& si = sh.gameObject().AddComponent<Image>();
        si.sprite = SpriteShape::SoftShadow;
        si.color = Color(0, 0, 0, 0.35f);
        si.cornerRadius = radius + 12;
        si.raycastTarget = false;
    }
    auto& rt = Node(name, parent, anchor, pos, size);
    auto& img = rt.gameObject().AddComponent<Image>();
    img.sprite = SpriteShape::RoundedRect;
    img.cornerRadius = radius;
    img.color = color;
    return img;
}

Text& Label(const std::string& name, Transform& parent, const std::string& text, int size, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject& g = GameObject::Create(name, &parent);
    g.AddComponent<RectTransform>().Stretch();
    auto& t = g.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    return t;
}

Image& Icon(const std::string& name, Transform& parent, SpriteShape shape, Vector2 anchor, Vector2 pos, float size,
            Color color = Color::white()) {
    auto& rt = Node(name, parent, anchor, pos, {size, size});
    auto& img = rt.gameObject().AddComponent<Image>();
    img.sprite = shape;
    img.preserveAspect = true;
    img.color = color;
    img.raycastTarget = false;
    return img;
}

Button& PillButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                   const std::string& text, bool interactable = true) {
    Image& bg = Panel(name, parent, anchor, pos, size, color, size.y * 0.5f);
    auto& b = bg.gameObject().AddComponent<Button>();
    b.interactable = interactable;
    auto& t = Label("Text", bg.transform(), text, 26, Color::white());
    t.outline = true;
    t.outlineColor = Color(0, 0, 0, 0.35f);
    return b;
}

Button& RoundButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pos, SpriteShape icon,
                    Color color) {
    auto& sh = Node(name + "Shadow", parent, anchor, pos + Vector2(0, -4), {84, 84});
    auto& si = sh.gameObject().AddComponent<Image>();
    si.sprite = SpriteShape::Circle;
    si.color = Color(0, 0, 0, 0.25f);
    si.raycastTarget = false;
    auto& rt = Node(name, parent, anchor, pos, {76, 76});
    auto& img = rt.gameObject().AddComponent<Image>();
    img.sprite = SpriteShape::Circle;
    img.color = color;
    auto& b = rt.gameObject().AddComponent<Button>();
    Icon("Icon", rt.transform(), icon, {0.5f, 0.5f}, {0, 0}, 44);
    return b;
}

// A counter pill of the HUD: icon on the left, number on the right.
Text& Counter(const std::string& name, Transform& parent, Vector2 pos, SpriteShape icon, const std::string& value) {
    Image& p = Panel(name, parent, {0, 1}, pos, {200, 54}, Color(0.1f, 0.12f, 0.18f, 0.72f), 27, false);
    Icon("Icon", p.transform(), icon, {0, 0.5f}, {30, 0}, 46);
    auto& t = Label("Text", p.transform(), value, 28, Color::white(), TextAnchor::MiddleRight);
    t.rectTransform().sizeDelta = {-22, 0};
    t.rectTransform().anchoredPosition = {-6, 0};
    return t;
}

void Swatch(Transform& root, const Gallery::PixelRect& r, Color c) {
    // Pixel rects are top-left based; the canvas is bottom-left based, 1:1 at 1280×720.
    auto& rt = Node("Swatch", root, {0, 0}, {float(r.x), float(720 - r.y - r.h)}, {float(r.w), float(r.h)},
                    Vector2(0, 0));
    auto& img = rt.gameObject().AddComponent<Image>();
    img.color = c;
    img.raycastTarget = false;
}

void BuildUI() {
    GameObject& canvasObj = GameObject::Create("Canvas");
    canvasObj.AddComponent<RectTransform>();
    canvasObj.AddComponent<Canvas>();
    Transform& root = canvasObj.transform();

    // Top left: the counters, with a health bar under the heart.
    Counter("money", root, {24, -24}, SpriteShape::Coin, "12,580").rectTransform();
    Text& life = Counter("life", root, {24, -90}, SpriteShape::Heart, "80/100");
    (void)life;
    auto& barBack = Node("HpBack", root, {0, 1}, {72, -150}, {150, 14}, Vector2(0, 1));
    auto& bb = barBack.gameObject().AddComponent<Image>();
    bb.sprite = SpriteShape::RoundedRect;
    bb.cornerRadius = 7;
    bb.color = Color(0.1f, 0.12f, 0.18f, 0.72f);
    auto& barFill = Node("HpFill", barBack.transform(), {0, 0.5f}, {0, 0}, {150, 14}, Vector2(0, 0.5f));
    auto& bf = barFill.gameObject().AddComponent<Image>();
    bf.sprite = SpriteShape::RoundedRect;
    bf.cornerRadius = 7;
    bf.type = Image::Type::Filled;
    bf.fillAmount = 0.8f;
    bf.color = Color(0.95f, 0.3f, 0.35f, 1);

    // Top centre: the title, in both languages.
    auto& titleRect = Node("Title", root, {0, 0}, {430, 720 - 84}, {460, 76}, Vector2(0, 0));
    Image& title = Panel("TitlePanel", titleRect.transform(), {0.5f, 0.5f}, {0, 0}, {460, 76}, kCream, 24);
    title.raycastTarget = false;
    auto& zh = Node("Chinese", title.transform(), {0, 0}, {10, 10}, {200, 56}, Vector2(0, 0));
    GameObject& zhText = zh.gameObject();
    auto& tz = zhText.AddComponent<Text>();
    tz.text = "僵尸快车";
    tz.fontSize = 40;
    tz.color = Color(0.9f, 0.32f, 0.2f, 1);
    auto& en = Node("English", title.transform(), {0, 0}, {210, 10}, {220, 56}, Vector2(0, 0));
    auto& te = en.gameObject().AddComponent<Text>();
    te.text = "Outbreak Express";
    te.fontSize = 30;
    te.color = kInk;

    // Top right: pause and sound.
    RoundButton("btnPause", root, {1, 1}, {-62, -62}, SpriteShape::Pause, Color(0.98f, 0.65f, 0.2f, 1));
    RoundButton("btnSoundOn", root, {1, 1}, {-156, -62}, SpriteShape::SoundOn, Color(0.3f, 0.7f, 0.95f, 1));

    // Right: a card with every widget.
    Image& card = Panel("Card", root, {1, 0.5f}, {-190, -10}, {330, 420}, kCream, 26);
    Transform& c = card.transform();
    auto& head = Node("Header", c, {0.5f, 1}, {0, -36}, {290, 48});
    Label("Text", head.transform(), "升级 Upgrade", 32, kInk);
    Icon("Person", c, SpriteShape::Person, {0.5f, 1}, {-105, -98}, 50, Color(0.3f, 0.55f, 0.95f, 1));
    Icon("Zombie", c, SpriteShape::ZombieHead, {0.5f, 1}, {-35, -98}, 54);
    Icon("Star", c, SpriteShape::Star, {0.5f, 1}, {35, -98}, 52);
    Icon("Lock", c, SpriteShape::Lock, {0.5f, 1}, {105, -98}, 52);

    auto& sliderRect = Node("Progress", c, {0.5f, 1}, {0, -156}, {270, 22});
    auto& sb = sliderRect.gameObject().AddComponent<Image>();
    sb.sprite = SpriteShape::RoundedRect;
    sb.cornerRadius = 11;
    sb.color = Color(0.85f, 0.83f, 0.8f, 1);
    auto& fillRect = Node("Fill", sliderRect.transform(), {0, 0}, {0, 0}, {0, 0});
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0.65f, 1};
    auto& fi = fillRect.gameObject().AddComponent<Image>();
    fi.sprite = SpriteShape::RoundedRect;
    fi.cornerRadius = 11;
    fi.color = Color(0.35f, 0.78f, 0.4f, 1);
    auto& slider = sliderRect.gameObject().AddComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.interactable = true;
    slider.SetValue(0.65f);

    auto& info = Node("Info", c, {0.5f, 1}, {0, -214}, {290, 70});
    auto& it = info.gameObject().AddComponent<Text>();
    it.text = "生命 +20  速度 +5%\nHealth +20, speed +5%";
    it.fontSize = 22;
    it.color = Color(0.35f, 0.37f, 0.42f, 1);

    PillButton("btnStart", c, {0.5f, 0}, {-72, 56}, {140, 62}, Color(0.3f, 0.75f, 0.4f, 1), "开始 Go");
    Button& locked =
        PillButton("btnLocked", c, {0.5f, 0}, {72, 56}, {140, 62}, Color(0.3f, 0.55f, 0.95f, 1), "锁定", false);
    (void)locked;

    // Bottom centre: a wrapped, outlined message.
    auto& msg = Node("Message", root, {0.5f, 0}, {-40, 70}, {560, 90});
    auto& mt = msg.gameObject().AddComponent<Text>();
    mt.text = "拯救平民，消灭僵尸！Rescue the civilians and stop the zombies before the train leaves!";
    mt.fontSize = 26;
    mt.outline = true;
    mt.outlineColor = Color(0.1f, 0.1f, 0.15f, 0.8f);

    // Arrows and a radial timer along the bottom right.
    RoundButton("btnLeft", root, {1, 0}, {-300, 140}, SpriteShape::ArrowLeft, Color(0.55f, 0.45f, 0.9f, 1));
    RoundButton("btnRight", root, {1, 0}, {-206, 140}, SpriteShape::ArrowRight, Color(0.55f, 0.45f, 0.9f, 1));
    auto& timer = Node("Timer", root, {1, 0}, {-100, 140}, {76, 76});
    auto& tb = timer.gameObject().AddComponent<Image>();
    tb.sprite = SpriteShape::Circle;
    tb.color = Color(0.1f, 0.12f, 0.18f, 0.6f);
    auto& tf = Node("Fill", timer.transform(), {0.5f, 0.5f}, {0, 0}, {64, 64});
    auto& tfi = tf.gameObject().AddComponent<Image>();
    tfi.sprite = SpriteShape::Circle;
    tfi.type = Image::Type::Filled;
    tfi.fillMethod = Image::FillMethod::Radial360;
    tfi.fillAmount = 0.7f;
    tfi.color = Color(1.0f, 0.8f, 0.25f, 1);

    Swatch(root, Gallery::kSwatchRed, Color(1, 0, 0, 1));
    Swatch(root, Gallery::kSwatchGreen, Color(0, 1, 0, 1));
    Swatch(root, Gallery::kSwatchBlue, Color(0, 0, 1, 1));
}

const bool kRegistered = [] {
    SceneManager::Register("gallery", [] {
        BuildWorld();
        BuildUI();
    });
    return true;
}();

}  // namespace
