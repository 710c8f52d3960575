// What an image reports as fully covered (the renderer skips whatever lies beneath): only pixels
// its picture paints opaquely, never a soft edge or a rounded corner, and nothing at all when the
// image, its button state or its fill lets anything through.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "UITestWorld.h"

namespace {

// Gives an Image a pixel rectangle and checks the rectangles that OpaqueRects() reports as fully
// covered. Each Case sets the picture, colour and fill and says whether anything may be reported;
// InsideOpaque() is the test's own model of the shapes, against which the corners of the reported
// rectangles are judged. A lower limit on the total area keeps a uselessly small report from
// passing. The pixels are passed in directly, so no canvas or layout is needed.
struct Case {
    std::string name;
    SpriteShape sprite;
    Color color;
    Image::Type type;
    float fill;
    bool preserveAspect;
    Rect pixels;
    bool covers;  // reports any area
};

// Inside the opaque part of the picture (a little in from its edge) at point p.
bool InsideOpaque(const Case& c, float cornerPixels, Vector2 p) {
    Rect r = c.pixels;
    if (c.preserveAspect) {
        // CircleKeptRound, 160 by 80 from x 500, shrinks to a centred square of 80 pixels, x 540
        // to 620.
        float side = std::min(r.width, r.height);
        r = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    }
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    // The shapes judged here are symmetric, so folding the point into one quarter leaves a single
    // corner to check.
    const float dx = std::fabs(p.x - cx), dy = std::fabs(p.y - cy);
    switch (c.sprite) {
        case SpriteShape::Square:
            return dx <= r.width * 0.5f && dy <= r.height * 0.5f;
        case SpriteShape::Circle:
            // Uses the width alone, so the area must be square by now; 80 pixels give a radius of
            // 39.2 - 1 = 38.2.
            return std::hypot(dx, dy) <= r.width * 0.49f - 1;
        case SpriteShape::RoundedRect: {
            // Distances past the centre of the corner's arc. For 300 by 200 with corners of 20
            // that centre is 130 across and 80 up from the middle. If either distance is not
            // positive the point is level with a straight edge; otherwise it must lie within 19
            // pixels of the arc's centre.
            const float qx = dx - (r.width * 0.5f - cornerPixels), qy = dy - (r.height * 0.5f - cornerPixels);
            if (qx <= 0 || qy <= 0) return dx <= r.width * 0.5f - 1 && dy <= r.height * 0.5f - 1;
            return std::hypot(qx, qy) <= cornerPixels - 1;
        }
        default:
            return false;
    }
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OpaqueArea : public testing::TestWithParam<Case> {};

TEST_P(OpaqueArea, CoversOnlyWhatThePictureHidesFully) {
    const Case& c = GetParam();
    UITestWorld world;
    GameObject& g = GameObject::Create("Panel");
    auto& image = g.AddComponent<Image>();
    image.sprite = c.sprite;
    image.color = c.color;
    image.type = c.type;
    image.fillAmount = c.fill;
    image.preserveAspect = c.preserveAspect;
    // Must match the 20 passed to InsideOpaque below, or the corners are judged against another
    // shape.
    image.cornerRadius = 20;
    std::vector<Rect> rects;
    image.OpaqueRects(c.pixels, 1.0f, Color::white(), rects);
    ASSERT_EQ(!rects.empty(), c.covers);
    // The opaque shapes are convex, so a rectangle with its four corners inside lies inside as a
    // whole.
    for (const Rect& r : rects)
        for (Vector2 corner : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x, r.y + r.height},
                               Vector2{r.x + r.width, r.y + r.height}})
            EXPECT_TRUE(InsideOpaque(c, 20, corner)) << corner.x << ", " << corner.y;
    if (c.covers) {
        // Most of a plain panel is covered: the point of reporting it.
        float area = 0;
        for (const Rect& r : rects) area += r.width * r.height;
        const float side = std::min(c.pixels.width, c.pixels.height);
        // The 300 by 200 panel must report more than 18000 of its 60000 pixels; with the aspect
        // kept, the centred square is the measure instead.
        EXPECT_GT(area, 0.3f * (c.preserveAspect ? side * side : c.pixels.width * c.pixels.height));
    }
}

const Color kOpaque = Color::white(), kSeeThrough(1, 1, 1, 0.9f);
INSTANTIATE_TEST_SUITE_P(
    Images, OpaqueArea,
    testing::Values(
        Case{
            "Square", SpriteShape::Square, kOpaque, Image::Type::Simple, 1, false, {100, 50, 300, 200}, true},
        Case{"RoundedPanel",
             SpriteShape::RoundedRect,
             kOpaque,
             Image::Type::Simple,
             1,
             false,
             {100, 50, 300, 200},
             true},
        Case{"RoundedButton",
             SpriteShape::RoundedRect,
             kOpaque,
             Image::Type::Simple,
             1,
             false,
             {10, 10, 140, 62},
             true},
        Case{"Circle", SpriteShape::Circle, kOpaque, Image::Type::Simple, 1, false, {500, 300, 80, 80}, true},
        Case{"CircleKeptRound",
             SpriteShape::Circle,
             kOpaque,
             Image::Type::Simple,
             1,
             true,
             {500, 300, 160, 80},
             true},
        Case{"SeeThrough",
             SpriteShape::RoundedRect,
             kSeeThrough,
             Image::Type::Simple,
             1,
             false,
             {100, 50, 300, 200},
             false},
        Case{"HalfFilled",
             SpriteShape::Square,
             kOpaque,
             Image::Type::Filled,
             0.5f,
             false,
             {100, 50, 300, 20},
             false},
        Case{"SoftShadow",
             SpriteShape::SoftShadow,
             kOpaque,
             Image::Type::Simple,
             1,
             false,
             {100, 50, 300, 200},
             false},
        Case{"Icon", SpriteShape::Heart, kOpaque, Image::Type::Simple, 1, false, {100, 50, 64, 64}, false}),
    [](const testing::TestParamInfo<Case>& i) { return i.param.name; });

TEST(OpaqueAreaTint, AButtonStateThatFadesTheImageCoversNothing) {
    UITestWorld world;
    GameObject& g = GameObject::Create("Button");
    auto& image = g.AddComponent<Image>();
    image.sprite = SpriteShape::RoundedRect;
    std::vector<Rect> rects;
    image.OpaqueRects({0, 0, 200, 80}, 1.0f, Color(0.8f, 0.8f, 0.8f, 0.5f), rects);
    EXPECT_TRUE(rects.empty());
    // Darker but with full alpha, so the image still covers. The list was empty until now, so what
    // it holds comes from this call.
    image.OpaqueRects({0, 0, 200, 80}, 1.0f, Color(0.8f, 0.8f, 0.8f, 1), rects);
    EXPECT_FALSE(rects.empty());
}

}  // namespace
