// Where anchors, pivots and the canvas scaler put elements on screens of three sizes.
#include <gtest/gtest.h>

#include "UITestWorld.h"

namespace {

// Checks the pixel rectangles that anchors, pivots, offsets and the canvas scale produce. Each
// test builds a world of a chosen screen size, puts elements under a canvas and reads
// screenRect(), mostly without running a frame first, so the figures have to follow from the
// fields and screen size as they are at that moment. Layout and ExpandMode run tables of cases for
// the two ways of scaling, while the LayoutRules tests change a size, an object's scale or the
// screen and read again.
struct Placement {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    bool inCentredParent;  // child of a centred 200×100 panel
};

struct LayoutCase {
    int width, height;
    const Placement* placement;
    Rect expected;  // screen pixels, origin bottom left
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.placement->name << " at " << c.width << "x" << c.height;
}

const Placement kCentred{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, false};
// The negative y goes down from the top edge: at 1280x720 the element's top is 720 - 24 = 696 and
// its bottom 696 - 54 = 642.
const Placement kTopLeft{"topLeft", {0, 1}, {0, 1}, {0, 1}, {24, -24}, {200, 54}, false};
// With the anchors apart, the size is added to the span between them: 1280 - 40 = 1240 wide, which
// leaves 20 units at each side.
const Placement kStretched{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, false};
const Placement kBottomRight{"bottomRight", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {76, 76}, false};
// The panel's upper right corner is at (740, 410) on 1280x720 and this element is centred on it,
// so its own lower left is at (730, 400).
const Placement kParentCorner{"parentCorner", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20}, true};

const LayoutCase kCases[] = {
    {1280, 720, &kCentred, {540, 310, 200, 100}},
    {1280, 720, &kTopLeft, {24, 642, 200, 54}},
    {1280, 720, &kStretched, {20, 20, 1240, 680}},
    {1280, 720, &kBottomRight, {1194, 10, 76, 76}},
    {1280, 720, &kParentCorner, {730, 400, 20, 20}},
    // 1.5 times the reference on both sides: everything 1.5 times as large.
    {1920, 1080, &kCentred, {810, 465, 300, 150}},
    {1920, 1080, &kTopLeft, {36, 963, 300, 81}},
    {1920, 1080, &kStretched, {30, 30, 1860, 1020}},
    {1920, 1080, &kBottomRight, {1791, 15, 114, 114}},
    {1920, 1080, &kParentCorner, {1095, 600, 30, 30}},
    // 4:3: the scale is the geometric mean of 0.625 and 0.833 (0.7217); margins shrink with it.
    {800, 600, &kCentred, {327.831f, 263.916f, 144.338f, 72.169f}},
    {800, 600, &kTopLeft, {17.321f, 543.708f, 144.338f, 38.971f}},
    {800, 600, &kStretched, {14.434f, 14.434f, 771.132f, 571.132f}},
    {800, 600, &kBottomRight, {737.935f, 7.217f, 54.848f, 54.848f}},
    {800, 600, &kParentCorner, {464.952f, 328.868f, 14.434f, 14.434f}},
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ElementsLandWhereTheirAnchorsSay) {
    const LayoutCase& c = GetParam();
    UITestWorld world(c.width, c.height);
    GameObject& canvas = world.MakeCanvas();
    Transform* parent = &canvas.transform();
    if (c.placement->inCentredParent) {
        GameObject& panel = GameObject::Create("panel", parent);
        Place(panel, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f});
        parent = &panel.transform();
    }
    GameObject& g = GameObject::Create("element", parent);
    // The fields are set one by one because Place takes a single anchor for both corners, and the
    // stretched case needs two.
    auto& rt = g.AddComponent<RectTransform>();
    rt.anchorMin = c.placement->anchorMin;
    rt.anchorMax = c.placement->anchorMax;
    rt.pivot = c.placement->pivot;
    rt.anchoredPosition = c.placement->position;
    rt.sizeDelta = c.placement->size;
    Rect r = rt.screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f);
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    // rect() is the same size around the pivot, in canvas units.
    float s = canvas.GetComponent<Canvas>()->scaleFactor();
    EXPECT_NEAR(rt.rect().width * s, c.expected.width, 0.01f);
    // The origin of rect() is the pivot, so a pivot of 1 with a width of 76 gives x = -76, and a
    // pivot of 0 gives 0.
    EXPECT_NEAR(rt.rect().x, -c.placement->pivot.x * rt.rect().width, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.placement->name) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
});

TEST(LayoutRules, SizeWithCurrentAnchorsKeepsStretchedElementsStretched) {
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    GameObject& bar = GameObject::Create("bar", &canvas.transform());
    auto& rt = Place(bar, {0, 0.5f}, {0, 0}, {0, 20}, {0, 0.5f});
    rt.anchorMax = {0.5f, 0.5f};  // spans the left half
    // The anchors are 640 units apart and stay so; to be 300 wide the bar has to store 300 - 640 =
    // -340 in sizeDelta.
    rt.SetSizeWithCurrentAnchors({300, 20});
    EXPECT_NEAR(rt.rect().width, 300, 1e-3);
    EXPECT_NEAR(rt.sizeDelta.x, 300 - 640, 1e-3);
    // The screen grows: the bar still spans half of it, plus the same offset in canvas units.
    Screen::SetSize(1920, 1080);
    // The canvas is still 1280 units wide at this size, so the bar stays 300 units and becomes 450
    // pixels.
    EXPECT_NEAR(rt.screenRect().width, (640 + 300 - 640) * 1.5f, 1e-2);
}

// A bar filled by its horizontal scale: it shrinks towards its pivot, and what it holds shrinks with it.
TEST(LayoutRules, TheObjectsScaleStretchesTheElementAboutItsPivot) {
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    GameObject& bar = GameObject::Create("bar", &canvas.transform());
    auto& rt = Place(bar, {0.5f, 0.5f}, {-100, 0}, {200, 20}, {0, 0.5f});
    GameObject& tip = GameObject::Create("tip", &bar.transform());
    auto& tipRt = Place(tip, {1, 0.5f}, {0, 0}, {10, 10}, {1, 0.5f});
    bar.transform().SetLocalScale({0.25f, 1, 1});
    EXPECT_NEAR(rt.screenRect().x, 540, 1e-3);
    EXPECT_NEAR(rt.screenRect().width, 50, 1e-3);
    // The tip is fixed to the bar's right end, which moves from 740 to 540 + 50 = 590 while the
    // pivot at 540 stays put.
    EXPECT_NEAR(tipRt.screenRect().max().x, 590, 1e-3);
    // A negative scale must give an element of no width, not a mirrored one.
    bar.transform().SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(rt.screenRect().width, 0, 1e-3);
    // Centred elements stretch both ways.
    rt.pivot = {0.5f, 0.5f};
    // The pivot still lies at x 540, so the doubled width of 400 now spreads from 340 to 740.
    bar.transform().SetLocalScale({2, 3, 1});
    EXPECT_NEAR(rt.screenRect().width, 400, 1e-3);
    EXPECT_NEAR(rt.screenRect().center().x, 540, 1e-3);
    EXPECT_NEAR(rt.screenRect().height, 60, 1e-3);
}

TEST(LayoutRules, ResizingTheScreenReplacesElementsWithoutAnyCall) {
    UITestWorld world;
    GameObject& canvas = world.MakeCanvas();
    GameObject& corner = GameObject::Create("corner", &canvas.transform());
    auto& rt = Place(corner, {1, 1}, {-10, -10}, {50, 50}, {1, 1});
    EXPECT_NEAR(rt.screenRect().max().x, 1270, 1e-3);
    Screen::SetSize(1000, 1000);
    world.Step();
    // The scale here is the root of 1000/1280 times 1000/720, about 1.042, so the margin of 10
    // units is about 10.4 pixels.
    EXPECT_NEAR(rt.screenRect().max().x, 1000 - 10 * rt.scaleFactor(), 1e-3);
    EXPECT_NEAR(rt.screenRect().max().y, 1000 - 10 * rt.scaleFactor(), 1e-3);
}

}  // namespace

namespace {

// One screen in Expand mode. The scale is the smaller of width / 1280 and height / 720, and the
// canvas is the screen divided by it: 540x960 gives the smaller of 0.4219 and 1.3333, so the
// canvas is 1280 wide and 960 / 0.421875 = 2275.56 units high.
struct ExpandCase {
    int width, height;
    float scale;         // screen pixels per canvas unit
    Vector2 canvasSize;  // the canvas in its own units: never smaller than the reference
};

void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class ExpandMode : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandMode, TheWholeReferenceFitsAndTheCanvasGrowsOnlyBeyondIt) {
    UITestWorld world(GetParam().width, GetParam().height);
    GameObject& g = world.MakeCanvas();
    auto& canvas = *g.GetComponent<Canvas>();
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    canvas.matchWidthOrHeight = 1;  // not used in this mode
    EXPECT_NEAR(canvas.scaleFactor(), GetParam().scale, 1e-4f);
    EXPECT_NEAR(canvas.size().x, GetParam().canvasSize.x, 0.05f);
    EXPECT_NEAR(canvas.size().y, GetParam().canvasSize.y, 0.05f);
    // A panel drawn in the reference's corner stays whole on the screen.
    GameObject& corner = GameObject::Create("corner", &g.transform());
    // Touches the reference's left and top edges: x from -640 to -540 and y from 260 to 360,
    // counted from the centre.
    auto& rt = Place(corner, {0.5f, 0.5f}, {-640 + 50, 360 - 50}, {100, 100}, {0.5f, 0.5f});
    const Rect r = rt.screenRect();
    EXPECT_GE(r.x, -0.01f);
    EXPECT_LE(r.y + r.height, float(GetParam().height) + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ExpandMode,
                         testing::Values(ExpandCase{1280, 720, 1, {1280, 720}},
                                         ExpandCase{1024, 768, 0.8f, {1280, 960}},
                                         ExpandCase{2340, 1080, 1.5f, {1560, 720}},
                                         ExpandCase{540, 960, 0.421875f, {1280, 2275.56f}},
                                         ExpandCase{1800, 600, 600.0f / 720, {2160, 720}}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
