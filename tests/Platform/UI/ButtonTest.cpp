// When a press and a release make a click, and what the pointer counts as being over the UI.
#include <gtest/gtest.h>

#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Text.h"
#include "UITestWorld.h"

namespace {

// The middle of the screen, where the objects placed with centred anchors and no offset lie.
const Vector2 kInside{640, 360};
const Vector2 kOutside{100, 100};

// What is done to the button, or laid over it, before the first gesture.
enum class Setup {
    Plain,
    NotInteractable,
    ComponentDisabled,
    CoveredByTarget,
    CoveredByPicture,
    InactiveObject
};

struct Gesture {
    enum Kind { Down, Move, Up } kind;
    Vector2 at;
};

struct ClickCase {
    const char* name;
    Setup setup;
    std::vector<Gesture> gestures;
    int clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// Only the two ends of a gesture decide: leaving the button and coming back before the release
// still clicks, while a press that began outside never does, even if released inside.
const ClickCase kClickCases[] = {
    {"downAndUpInside", Setup::Plain, {{Gesture::Down, kInside}, {Gesture::Up, kInside}}, 1},
    {"dragOutAndRelease",
     Setup::Plain,
     {{Gesture::Down, kInside}, {Gesture::Move, kOutside}, {Gesture::Up, kOutside}},
     0},
    {"dragOutAndBackIn",
     Setup::Plain,
     {{Gesture::Down, kInside},
      {Gesture::Move, kOutside},
      {Gesture::Move, kInside + Vector2(20, 0)},
      {Gesture::Up, kInside + Vector2(20, 0)}},
     1},
    {"pressOutsideReleaseInside",
     Setup::Plain,
     {{Gesture::Down, kOutside}, {Gesture::Move, kInside}, {Gesture::Up, kInside}},
     0},
    {"moveOnlyHovers", Setup::Plain, {{Gesture::Move, kInside}, {Gesture::Move, kInside + Vector2(5, 5)}}, 0},
    {"twoClicks",
     Setup::Plain,
     {{Gesture::Down, kInside}, {Gesture::Up, kInside}, {Gesture::Down, kInside}, {Gesture::Up, kInside}},
     2},
    {"notInteractable", Setup::NotInteractable, {{Gesture::Down, kInside}, {Gesture::Up, kInside}}, 0},
    {"componentDisabled", Setup::ComponentDisabled, {{Gesture::Down, kInside}, {Gesture::Up, kInside}}, 0},
    {"inactiveObject", Setup::InactiveObject, {{Gesture::Down, kInside}, {Gesture::Up, kInside}}, 0},
    {"coveredByRaycastTarget", Setup::CoveredByTarget, {{Gesture::Down, kInside}, {Gesture::Up, kInside}}, 0},
    {"coveredByPlainPicture", Setup::CoveredByPicture, {{Gesture::Down, kInside}, {Gesture::Up, kInside}}, 1},
};

class Clicks : public testing::TestWithParam<ClickCase> {};

TEST_P(Clicks, APressAndAReleaseOnTheSameButtonClickIt) {
    const ClickCase& c = GetParam();
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    // Made before any cover, so that the cover becomes the later sibling.
    CountingButton b(canvas);
    if (c.setup == Setup::NotInteractable) b.button->interactable = false;
    if (c.setup == Setup::ComponentDisabled) b.button->SetEnabled(false);
    if (c.setup == Setup::InactiveObject) b.button->gameObject().SetActive(false);
    if (c.setup == Setup::CoveredByTarget || c.setup == Setup::CoveredByPicture) {
        GameObject& cover = GameObject::Create("cover", &canvas.transform());  // later sibling: drawn on top
        Place(cover, {0.5f, 0.5f}, {0, 0}, {400, 300}, {0.5f, 0.5f});
        // Both covers have the same place and size and differ only in this flag, so the two cases
        // show that being drawn on top does not block a click; being a raycast target does.
        cover.AddComponent<Image>().raycastTarget = c.setup == Setup::CoveredByTarget;
    }
    for (const Gesture& g : c.gestures) {
        if (g.kind == Gesture::Down) world.Down(g.at);
        if (g.kind == Gesture::Move) world.Move(g.at);
        if (g.kind == Gesture::Up) world.Up(g.at);
    }
    EXPECT_EQ(b.clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Pointer, Clicks, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonRules, ReleasingOverAnotherButtonClicksNeither) {
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    CountingButton left(canvas, "left"), right(canvas, "right");
    left.button->GetComponent<RectTransform>()->anchoredPosition = {-200, 0};
    right.button->GetComponent<RectTransform>()->anchoredPosition = {200, 0};
    // The offsets of -200 and 200 from the middle at x = 640 put the buttons at 440 and 840, so
    // the press falls on the left one and the release on the right one.
    world.Down({440, 360});
    world.Move({840, 360});
    world.Up({840, 360});
    EXPECT_EQ(left.clicks, 0);
    EXPECT_EQ(right.clicks, 0);
}

TEST(ButtonRules, PressAndReleaseInOneFrameStillClick) {
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    CountingButton b(canvas);
    // Input is set directly and followed by a single Step, so the press and the release reach the
    // UI in the same frame. Looking only at whether the mouse button is held during that frame
    // would miss the click.
    Input::SetMousePosition(kInside);
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    world.Step();
    EXPECT_EQ(b.clicks, 1);
}

TEST(ButtonRules, TintFollowsTheState) {
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    CountingButton b(canvas);
    Button& btn = *b.button;
    EXPECT_EQ(btn.state(), Button::State::Normal);
    world.Move(kInside);
    EXPECT_EQ(btn.state(), Button::State::Highlighted);
    world.Down(kInside);
    EXPECT_EQ(btn.state(), Button::State::Pressed);
    EXPECT_EQ(btn.tint(), btn.pressedColor);
    // The mouse button is still held here: a pressed button drops its pressed look as soon as the
    // pointer leaves it, not at the release.
    world.Move(kOutside);
    EXPECT_EQ(btn.state(), Button::State::Normal);
    world.Up(kOutside);
    btn.interactable = false;
    // No Step lies between the change and this check, so the tint has to follow interactable at
    // once.
    EXPECT_EQ(btn.tint(), btn.disabledColor);
}

TEST(ButtonRules, WhereNothingIsDrawnThereIsNoHighlightButClicksAndPointerTestsStay) {
    UITestWorld world;
    world.skipDrawingOnlyWork = true;
    GameObject& canvas = world.MakeCanvas();
    CountingButton b(canvas);
    world.Move(kInside);
    // The highlight matters only for drawing and is skipped, but game code may still ask whether
    // the pointer is over the UI, so the next check must hold without it.
    EXPECT_EQ(b.button->state(), Button::State::Normal) << "no hover test";
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    world.Down(kInside);
    world.Up(kInside);
    EXPECT_EQ(b.clicks, 1);
}

TEST(ButtonRules, AListenerThatDestroysItsButtonEndsTheClickCleanly) {
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    CountingButton b(canvas);
    int after = 0;
    // Destroys the button in the middle of its own click. The listener added after this one must
    // still run, which `after` counts.
    b.button->onClick.AddListener([&] { Destroy(b.button->gameObject()); });
    b.button->onClick.AddListener([&] { ++after; });
    world.Down(kInside);
    world.Up(kInside);
    // Gives a destruction that was put off during the click the chance to take place before the
    // second press.
    world.Step();
    EXPECT_EQ(b.clicks, 1);
    EXPECT_EQ(after, 1);
    // The button is gone by now, so b.button must not be used any more; the counter lives in b
    // itself and can still be read.
    world.Down(kInside);
    world.Up(kInside);
    EXPECT_EQ(b.clicks, 1);
}

// ---- pointer over the UI ----

enum class Over { Target, NotTarget, Inactive, Disabled, Label, Elsewhere, TouchOnTarget };

struct OverCase {
    const char* name;
    Over what;
    bool over;
};

void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

// Every case but the label puts an image in the same place, and each false one fails for a single
// reason: the flag, the object, the component, the kind of graphic or the pointer's position.
const OverCase kOverCases[] = {
    {"raycastTarget", Over::Target, true},        {"imageThatIsNoTarget", Over::NotTarget, false},
    {"inactiveObject", Over::Inactive, false},    {"disabledImage", Over::Disabled, false},
    {"plainLabel", Over::Label, false},           {"emptyScreen", Over::Elsewhere, false},
    {"touchOnTarget", Over::TouchOnTarget, true},
};

class PointerOver : public testing::TestWithParam<OverCase> {};

TEST_P(PointerOver, OnlyActiveRaycastTargetsCount) {
    const OverCase& c = GetParam();
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    GameObject& panel = GameObject::Create("panel", &canvas.transform());
    Place(panel, {0.5f, 0.5f}, {0, 0}, {300, 200}, {0.5f, 0.5f});
    if (c.what == Over::Label) {
        panel.AddComponent<Text>().text = "label";
    } else {
        auto& img = panel.AddComponent<Image>();
        // Stays true for the inactive and disabled cases, so that they are turned down for their
        // own reason and not for a missing flag.
        img.raycastTarget = c.what != Over::NotTarget;
        if (c.what == Over::Disabled) img.SetEnabled(false);
    }
    if (c.what == Over::Inactive) panel.SetActive(false);
    if (c.what == Over::TouchOnTarget) {
        // The mouse is kept off the panel, so only the touch can make the result true.
        Input::SetMousePosition(kOutside);
        Input::SetTouch(7, kInside, TouchPhase::Began);
    } else {
        // The panel is 300 by 200 around (640, 360), reaching from 490 to 790 across and from 260
        // to 460 in height, so kOutside at (100, 100) misses it.
        Input::SetMousePosition(c.what == Over::Elsewhere ? kOutside : kInside);
    }
    world.Step();
    EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.over);
}

INSTANTIATE_TEST_SUITE_P(Pointer, PointerOver, testing::ValuesIn(kOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
