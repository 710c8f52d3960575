// The interface works its layout out again only when something it depends on changed: every kind of
// change does it (and what the pointer then hits is what a layout made from scratch gives), an unchanged
// frame and changes outside the canvases do not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "UITestWorld.h"

namespace {

// Counts how often the interface works out its layout and compares what the pointer hits with a
// second UISystem built from nothing. LayoutScene builds two overlapping canvases and keeps raw
// pointers to their parts in a Scene, through which the edits in kChanges write. A test takes the
// count with Layouts(), makes its edit, runs one frame with Step() and takes the count again; the
// baseline must come first, because the hit test may itself lay out. The world owns the objects,
// so a pointer holds only until its target is destroyed or TearDown drops the world.
struct Scene {
    GameObject* canvas;
    GameObject* overlayCanvas;
    GameObject* panel;
    GameObject* label;
    GameObject* icon;
    GameObject* hidden;   // inactive
    GameObject* bare;     // a placement with no picture
    GameObject* outside;  // a scene object, no interface
    Text& text() { return *label->GetComponent<Text>(); }
    Image& image() { return *icon->GetComponent<Image>(); }
    RectTransform& rect() { return *icon->GetComponent<RectTransform>(); }
    Canvas& canvasOf() { return *canvas->GetComponent<Canvas>(); }
};

struct Change {
    std::string name;
    std::function<void(Scene&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class LayoutScene : public testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<UITestWorld>();
        s_.canvas = &world_->MakeCanvas();
        s_.panel = &GameObject::Create("panel", &s_.canvas->transform());
        // The canvas scale is 1 on the 1280x720 screen, so the panel covers x 340 to 940 and y 160
        // to 560; the children's anchors count from those edges.
        Place(*s_.panel, {0.5f, 0.5f}, {0, 0}, {600, 400}, {0.5f, 0.5f});
        s_.panel->AddComponent<Image>();
        s_.label = &GameObject::Create("label", &s_.panel->transform());
        Place(*s_.label, {0.5f, 1}, {0, -40}, {400, 60}, {0.5f, 0.5f});
        s_.label->AddComponent<Text>().text = "Coins 100";
        s_.label->GetComponent<Text>()->raycastTarget = true;
        s_.icon = &GameObject::Create("icon", &s_.panel->transform());
        Place(*s_.icon, {0, 0}, {40, 40}, {120, 120}, {0, 0});
        s_.icon->AddComponent<Image>();
        s_.hidden = &GameObject::Create("hidden", &s_.panel->transform());
        Place(*s_.hidden, {1, 0}, {-40, 40}, {100, 100}, {1, 0});
        s_.hidden->AddComponent<Image>();
        s_.hidden->SetActive(false);
        s_.bare = &GameObject::Create("bare", &s_.panel->transform());
        Place(*s_.bare, {0.5f, 0.5f}, {0, 0}, {200, 200}, {0.5f, 0.5f});
        s_.overlayCanvas = &world_->MakeCanvas("overlay");
        s_.overlayCanvas->GetComponent<Canvas>()->sortingOrder = 1;
        GameObject& cover = GameObject::Create("cover", &s_.overlayCanvas->transform());
        // Spans x 740 to 1040 and y 210 to 510, over the right part of the panel, so a change of
        // canvas order changes what is hit there.
        Place(cover, {0.5f, 0.5f}, {250, 0}, {300, 300}, {0.5f, 0.5f});
        cover.AddComponent<Image>();
        s_.outside = &GameObject::Create("outside");
        world_->Step();
        ui_ = world_->GetSubsystem<UISystem>();
    }
    void TearDown() override { world_.reset(); }

    // A hit test, which uses the layout; how many layouts have been worked out by then.
    long long Layouts() {
        // What lies under the point does not matter: a hit test needs a current layout, so the
        // call brings the count up to date before it is read.
        ui_->Raycast({0, 0});
        return ui_->layoutCount();
    }

    // What the pointer hits over the whole screen is what a layout made from scratch gives.
    void ExpectSameAsFresh() {
        // This second system has no earlier layout to reuse. It is given its canvases by hand, and
        // just the active and enabled ones, so a disabled or destroyed canvas must be gone from
        // the kept layout too.
        UISystem fresh(*world_);
        for (const auto& o : world_->objects())
            if (auto* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) fresh.AddCanvas(*c);
        for (int x = 0; x <= ::Screen::width(); x += 20)
            for (int y = 0; y <= ::Screen::height(); y += 20) {
                const Vector2 p{float(x), float(y)};
                ASSERT_EQ(ui_->Raycast(p), fresh.Raycast(p)) << x << "," << y;
            }
    }

    std::unique_ptr<UITestWorld> world_;
    UISystem* ui_ = nullptr;
    Scene s_{};
};

class LayoutReuse : public LayoutScene, public testing::WithParamInterface<Change> {};

TEST_P(LayoutReuse, AChangeLaysOutOnceAndTheHitsFollowIt) {
    const long long before = Layouts();
    world_->Step();
    // Fatal, since the counts below mean nothing if an idle frame already adds to them.
    ASSERT_EQ(Layouts(), before) << "an unchanged frame lays out again";
    GetParam().apply(s_);
    world_->Step();
    // The frame and the hit test together may lay out once, whichever of them needs it first.
    EXPECT_EQ(Layouts(), before + 1);
    EXPECT_EQ(Layouts(), before + 1) << "the new layout is not kept";
    ExpectSameAsFresh();
}

// Builds a case that writes one field of the label through a member pointer, with no call that
// could announce the change. T is deduced from both field and value, so they must agree exactly:
// the text needs a std::string, as a literal would not compile. The lambda copies both, because it
// runs long after this function has returned.
template <class T>
Change Set(std::string name, T Text::*field, T value) {
    return {std::move(name), [field, value](Scene& s) { s.text().*field = value; }};
}
template <class T>
Change SetImage(std::string name, T Image::*field, T value) {
    return {std::move(name), [field, value](Scene& s) { s.image().*field = value; }};
}
template <class T>
Change SetRect(std::string name, T RectTransform::*field, T value) {
    return {std::move(name), [field, value](Scene& s) { s.rect().*field = value; }};
}

// Each entry must cost exactly one layout, even where no hit moves: Colour leaves the shapes
// alone, and CanvasMatch does not alter the scale at 1280x720, where both ratios are 1. The
// fixture is rebuilt for each case, so entries do not build on each other.
const Change kChanges[] = {
    {"ScreenSize", [](Scene&) { ::Screen::SetSize(1024, 768); }},
    {"CanvasSortingOrder", [](Scene& s) { s.canvasOf().sortingOrder = 5; }},
    {"CanvasReferenceResolution",
     [](Scene& s) {
         // The scale drops from 1 to 1280/1920, two thirds, so the 600 unit panel becomes 400
         // pixels wide.
         s.canvasOf().referenceResolution = {1920, 1080};
     }},
    {"CanvasMatch", [](Scene& s) { s.canvasOf().matchWidthOrHeight = 1; }},
    {"CanvasMatchMode", [](Scene& s) { s.canvasOf().screenMatchMode = Canvas::ScreenMatchMode::Expand; }},
    {"CanvasDisabled", [](Scene& s) { s.canvasOf().SetEnabled(false); }},
    {"CanvasAdded",
     [](Scene&) {
         GameObject& c = GameObject::Create("late");
         c.AddComponent<RectTransform>();
         c.AddComponent<Canvas>().sortingOrder = 2;
         GameObject& g = GameObject::Create("lateImage", &c.transform());
         Place(g, {0, 1}, {0, 0}, {300, 300}, {0, 1});
         g.AddComponent<Image>();
     }},
    {"CanvasDestroyed", [](Scene& s) { Destroy(*s.overlayCanvas); }},
    {"ElementAdded",
     [](Scene& s) {
         GameObject& g = GameObject::Create("added", &s.panel->transform());
         // Fills the panel's upper right corner, x 790 to 940 and y 410 to 560. The overlay's
         // cover lies above it up to y 510, so only the strip over that gets a new hit.
         Place(g, {1, 1}, {0, 0}, {150, 150}, {1, 1});
         g.AddComponent<Image>();
     }},
    {"ElementDestroyed", [](Scene& s) { Destroy(*s.icon); }},
    {"ElementDeactivated", [](Scene& s) { s.icon->SetActive(false); }},
    {"ElementActivated", [](Scene& s) { s.hidden->SetActive(true); }},
    {"ParentDeactivated", [](Scene& s) { s.panel->SetActive(false); }},
    {"Reparented", [](Scene& s) { s.icon->transform().SetParent(&s.overlayCanvas->transform(), false); }},
    {"SiblingOrder", [](Scene& s) { s.icon->transform().SetAsFirstSibling(); }},
    {"GraphicDisabled", [](Scene& s) { s.image().SetEnabled(false); }},
    {"GraphicAdded", [](Scene& s) { s.bare->AddComponent<Image>(); }},
    {"GraphicDestroyed", [](Scene& s) { Destroy(s.image()); }},
    {"PlacementDestroyed", [](Scene& s) { Destroy(s.rect()); }},
    SetRect("AnchorMin", &RectTransform::anchorMin, Vector2{0.2f, 0.1f}),
    SetRect("AnchorMax", &RectTransform::anchorMax, Vector2{0.5f, 0.5f}),
    SetRect("Pivot", &RectTransform::pivot, Vector2{1, 1}),
    SetRect("AnchoredPosition", &RectTransform::anchoredPosition, Vector2{300, 200}),
    SetRect("SizeDelta", &RectTransform::sizeDelta, Vector2{400, 30}),
    {"LocalScale",
     [](Scene& s) {
         // Scales about the pivot, here the lower left corner: 120 by 120 becomes 30 by 240, at x
         // 380 to 410 and y 200 to 440.
         s.icon->transform().SetLocalScale({0.25f, 2, 1});
     }},
    {"ParentPlacement",
     [](Scene& s) {
         // Moves the icon without touching it: the panel's left edge goes from 340 to 40, and the
         // icon's from 380 to 80.
         s.panel->GetComponent<RectTransform>()->anchoredPosition = {-300, 100};
     }},
    Set("Text", &Text::text, std::string("Coins 101")),
    Set("FontSize", &Text::fontSize, 40),
    Set("Alignment", &Text::alignment, TextAnchor::LowerRight),
    Set("Wrap", &Text::wrap, false),
    Set("LineSpacing", &Text::lineSpacing, 1.5f),
    Set("Outline", &Text::outline, true),
    Set("OutlineColor", &Text::outlineColor, Color(1, 0, 0, 1)),
    Set("OutlineWidth", &Text::outlineWidth, 4.0f),
    SetImage("Sprite", &Image::sprite, SpriteShape::Circle),
    SetImage("ImageType", &Image::type, Image::Type::Filled),
    SetImage("FillMethod", &Image::fillMethod, Image::FillMethod::Radial360),
    SetImage("FillAmount", &Image::fillAmount, 0.5f),
    SetImage("CornerRadius", &Image::cornerRadius, 4.0f),
    SetImage("PreserveAspect", &Image::preserveAspect, true),
    {"Colour", [](Scene& s) { s.image().color = Color(0.2f, 0.4f, 0.6f, 0.5f); }},
    {"RaycastTarget", [](Scene& s) { s.image().raycastTarget = false; }},
};

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Changes, LayoutReuse, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) { return info.param.name; });

class LayoutSteady : public LayoutScene {};

TEST_F(LayoutSteady, SameValuesWrittenAgainAndSceneChangesDoNotLayOut) {
    const long long before = Layouts();
    for (int frame = 0; frame < 5; ++frame) {
        // What game code does every frame: the same values written straight into the fields.
        s_.text().text = "Coins 100";
        s_.rect().anchoredPosition = s_.rect().anchoredPosition;
        s_.image().color = Color::white();
        s_.icon->SetActive(true);
        s_.icon->transform().SetLocalScale(s_.icon->transform().localScale());
        // Objects of the 3D scene come and go, switch and move.
        GameObject& effect = GameObject::Create("effect", &s_.outside->transform());
        // An image with no canvas above it, so adding and destroying it must not count as a change
        // to the interface.
        effect.AddComponent<Image>();
        s_.outside->SetActive(frame % 2 == 0);
        s_.outside->transform().SetLocalPosition({float(frame), 0, 0});
        Destroy(effect);
        world_->Step();
        EXPECT_EQ(Layouts(), before) << "frame " << frame;
    }
    ExpectSameAsFresh();
}

TEST_F(LayoutSteady, AnElementMovedEveryFrameIsHitWhereItIs) {
    for (int frame = 1; frame <= 4; ++frame) {
        const long long before = Layouts();
        // Offsets of 100, 160, 220 and 280 units. On the last frame the icon ends at x 740, just
        // where the overlay's cover begins; with a fifth step its centre would reach the cover,
        // and the hit below could change.
        s_.rect().anchoredPosition = {40.0f + 60.0f * float(frame), 40};
        world_->Step();
        EXPECT_EQ(Layouts(), before + 1) << "frame " << frame;
        const Vector2 centre = s_.rect().screenRect().center();
        EXPECT_EQ(ui_->Raycast(centre), &s_.image()) << "frame " << frame;
    }
}

}  // namespace
