/*
 * Checks where TextRasterizer::Wrap breaks lines, using a made-up width function so that no
 * installed font affects the result. Each case gives a text, a line width and the exact lines
 * expected. The test hands FakeWidth to Wrap and compares the whole list, so a stray space or an
 * extra empty line fails too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Platform/UI/TextRasterizer.h"

namespace {

// A stand-in for the font: Latin characters 10 px, a space 5 px, CJK characters 20 px.
int FakeWidth(const std::string& s) {
    int w = 0;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the character's length in UTF-8, so each character is measured once:
        // "生命 +20" is 20 + 20 + 5 + 3 × 10 = 75. The text must be valid UTF-8.
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        w += c == ' ' ? 5 : c < 0x80 ? 10 : len >= 3 ? 20 : 12;
        i += len;
    }
    return w;
}

// The width is in FakeWidth's units, and 0 turns wrapping off.
struct WrapCase {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksBetweenWordsAndBetweenCjkCharacters) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(TextRasterizer::Wrap(c.text, c.width, FakeWidth), c.lines);
}

// A line may fill the width exactly: "友情提示：" is 5 × 20 = 100 of 100. "Hello 世" is 75 and 界 would
// make it 95, over 90, so 界 opens the next line. In the full stop case 九十 would fit into 40, but
// then 。 would start a line, so 十 moves down with it. Spaces at a break belong to neither line.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextWrap,
    testing::Values(
        WrapCase{"ChineseThenEnglish",
                 "拯救平民，消灭僵尸！Rescue the civilians and stop the zombies before the train leaves!",
                 200,
                 {"拯救平民，消灭僵尸！", "Rescue the civilians", "and stop the zombies", "before the train",
                  "leaves!"}},
        WrapCase{"ChineseWordThenEnglishWord", "升级 Upgrade", 60, {"升级", "Upgrade"}},
        WrapCase{"TwoParagraphsWithDoubleSpaces",
                 "生命 +20  速度 +5%\nHealth +20, speed +5%",
                 80,
                 {"生命 +20", "速度 +5%", "Health", "+20,", "speed", "+5%"}},
        WrapCase{"ChineseWithFullWidthColon",
                 "友情提示：连续射击子弹会被快速打光",
                 100,
                 {"友情提示：", "连续射击子", "弹会被快速", "打光"}},
        WrapCase{"EnglishSentence",
                 "Rescue successful, please proceed to the next rescue site",
                 200,
                 {"Rescue successful,", "please proceed to the", "next rescue site"}},
        WrapCase{"Apostrophe", "Tip: Don't fired continuously", 100, {"Tip: Don't", "fired", "continuously"}},
        WrapCase{"NarrowMixedLabel", "点击移动 Tap to move", 50, {"点击", "移动", "Tap", "to", "move"}},
        WrapCase{
            "ChineseInsideEnglish", "Hello 世界 and 你好 world", 90, {"Hello 世", "界 and 你", "好 world"}},
        WrapCase{"AWordWiderThanTheLineStaysWhole", "Unbreakable", 40, {"Unbreakable"}},
        WrapCase{"NoWrappingStillSplitsLinesAndDropsCarriageReturns",
                 "line one\r\nline two",
                 0,
                 {"line one", "line two"}},
        // Closing punctuation never starts a line: it goes with the character before it.
        WrapCase{"CjkFullStopStaysWithItsSentence",
                 "一二三四五六七八九十。一二三",
                 40,
                 {"一二", "三四", "五六", "七八", "九", "十。", "一二", "三"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
