// Labels in Chinese and English: glyphs drawn, lines broken, outlines around them, and one picture
// per distinct string and look.
#include <gtest/gtest.h>

#include "Platform/Render/Texture.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextRasterizer.h"

namespace {

// A machine without a usable font skips these tests instead of failing them: GTEST_SKIP in SetUp
// keeps the test body from running.
class TextPictures : public testing::Test {
protected:
    void SetUp() override {
        if (!TextRasterizer::Instance().available())
            GTEST_SKIP() << "no font for Chinese (install fonts-wqy-microhei)";
    }
    // Only text, size and wrap width are set; the other fields keep TextStyle's defaults. A wrap
    // of 0 means lines break only at newlines.
    static TextStyle Style(std::string text, int size = 24, int wrap = 0) {
        TextStyle s;
        s.text = std::move(text);
        s.pixelSize = size;
        s.wrapWidth = wrap;
        return s;
    }
    // Share of the picture's pixels with any coverage.
    static double Inked(const Texture2D& t) {
        // A pixel is four bytes with alpha last, so the scan starts at byte 3 and steps by 4: 7
        // nonzero alphas in a 10×10 picture give 0.07. A picture without pixels gives 0/0, a NaN,
        // which fails the comparison as well.
        size_t n = 0;
        for (size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 0;
        return double(n) / double(t.width() * t.height());
    }
};

struct Sample {
    const char* name;
    const char* text;
};

// GoogleTest finds this by argument type and shows the name in its messages instead of the
// struct's raw bytes.
void PrintTo(const Sample& c, std::ostream* os) { *os << c.name; }

// TextPictures already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Scripts : public TextPictures, public testing::WithParamInterface<Sample> {};

TEST_P(Scripts, PutGlyphPixelsIntoThePicture) {
    auto pic = TextRasterizer::Instance().Render(Style(GetParam().text, 32));
    ASSERT_TRUE(pic);
    EXPECT_GT(pic->width(), 32);
    EXPECT_GT(Inked(*pic), 0.05);
    // Each code point is one character: four CJK glyphs are about four ems wide.
    if (std::string(GetParam().name) == "chinese") {
        // 4 × 32 = 128, so widths from 120 to 136 pass. The text is twelve bytes of UTF-8, and
        // taking each byte for a character would ask for twelve glyphs.
        EXPECT_NEAR(pic->width(), 4 * 32, 8);
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// "chinese" is also the name the width check looks for.
INSTANTIATE_TEST_SUITE_P(Text, Scripts,
                         testing::Values(Sample{"chinese", "僵尸快车"}, Sample{"english", "Outbreak Express"},
                                         Sample{"mixed", "金币 1,250 coins"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextPictures, LinesBreakAtNewlinesBetweenWordsAndBetweenChineseCharacters) {
    auto& r = TextRasterizer::Instance();
    // The height of one line, the unit for the cases below; it holds for them because Style's
    // default size is the same 24 px they use.
    const int one = r.Render(Style("Rescue"))->height();
    struct Case {
        const char* text;
        int wrap;
        int lines;
    };
    // At 90 px each word of "Rescue the civilians" takes its own line, hence 3. A trailing newline
    // opens an empty line that still counts towards the height.
    const Case cases[] = {
        {"Rescue the civilians", 0, 1}, {"Rescue\nthe civilians", 0, 2}, {"Rescue the civilians", 90, 3},
        {"拯救平民消灭僵尸", 60, 4},  // two characters of 24 px to a line of 60
        {"Trailing newline\n", 0, 2},
    };
    for (const Case& c : cases) {
        auto pic = r.Render(Style(c.text, 24, c.wrap));
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->height(), one * c.lines) << c.text;
        // Without wrapping the width is 0, which no drawn text could stay within.
        if (c.wrap) {
            EXPECT_LE(pic->width(), c.wrap) << c.text;
        }
    }
    // A single word longer than the line stays whole rather than vanishing.
    EXPECT_GT(r.Render(Style("Unbreakable", 24, 20))->width(), 20);
}

TEST_F(TextPictures, AnOutlineGrowsThePictureAndColoursTheEdge) {
    auto& r = TextRasterizer::Instance();
    TextStyle plain = Style("Go", 40);
    TextStyle outlined = plain;
    outlined.outline = 3;
    outlined.outlineColor = TextRasterizer::Pack(Color(1, 0, 0, 1));
    outlined.color = TextRasterizer::Pack(Color(0, 0, 1, 1));
    auto a = r.Render(plain), b = r.Render(outlined);
    // The outline adds its 3 px on both sides: 2 × 3 = 6 in each direction.
    EXPECT_EQ(b->width(), a->width() + 6);
    EXPECT_EQ(b->height(), a->height() + 6);
    bool red = false, blue = false;
    const auto& px = b->pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        // Strict limits pass over the blended pixels between outline and fill and the faint ones
        // at the rim. Both colours must turn up, so an outline that covered the whole glyph would
        // fail.
        red |= px[i] > 200 && px[i + 2] < 30 && px[i + 3] > 200;
        blue |= px[i + 2] > 200 && px[i] < 30 && px[i + 3] > 200;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

TEST_F(TextPictures, OneStringAndLookIsRasterisedOnce) {
    auto& r = TextRasterizer::Instance();
    // The rasterizer is shared by the whole process, so its count is compared with this starting
    // value and not with zero.
    const int before = r.rasterizations();
    auto a = r.Render(Style("Score 1200", 30));
    auto b = r.Render(Style("Score 1200", 30));
    // This compares the returned pointers, not the pixels: the second call must hand back the very
    // same picture.
    EXPECT_EQ(a, b);
    EXPECT_EQ(r.rasterizations(), before + 1);
    auto c = r.Render(Style("Score 1210", 30));
    EXPECT_NE(a, c);
    EXPECT_EQ(r.rasterizations(), before + 2);
    // Another size is another look.
    r.Render(Style("Score 1200", 31));
    EXPECT_EQ(r.rasterizations(), before + 3);
}

TEST_F(TextPictures, ALabelsStyleFollowsTheCanvasScale) {
    Text label;
    label.text = "生命 +20";
    label.fontSize = 20;
    label.outline = true;
    label.outlineWidth = 2;
    label.alignment = TextAnchor::LowerRight;
    TextStyle s = label.StyleAt(1.5f, Rect{0, 0, 300, 40});
    // Font size and outline grow with the scale (20 × 1.5 = 30, 2 × 1.5 = 3), while the wrap width
    // is the rect's 300 unscaled. Wrapping was not set above, so it is on by default.
    EXPECT_EQ(s.pixelSize, 30);
    EXPECT_EQ(s.outline, 3);
    EXPECT_EQ(s.wrapWidth, 300);
    EXPECT_EQ(s.align, 2);
    label.wrap = false;
    EXPECT_EQ(label.StyleAt(1, Rect{0, 0, 300, 40}).wrapWidth, 0);
}

TEST_F(TextPictures, BrokenUtf8StillDrawsAndNeverReadsPastTheEnd) {
    // The byte 0xE5 announces a three-byte character but only two of its bytes are there, so a
    // decoder that trusts the lead byte would step one past the end.
    auto pic = TextRasterizer::Instance().Render(Style(std::string("ok \xe5\x83", 5), 24, 40));
    EXPECT_TRUE(pic);
}

}  // namespace
