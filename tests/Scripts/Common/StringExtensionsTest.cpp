/*
 * Checks search, length and slicing on text in several scripts. A table drives Contains through
 * several kinds of comparison. The second test holds IndexOf, Length and Substring to counting
 * code points instead of bytes, with starts, lengths and bytes that do not fit the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Scripts/Common/StringExtensions.h"

namespace {

struct ContainsCase {
    const char* str;
    // No value stands for a null search string, which is found in nothing. The empty string is
    // found even in an empty text.
    std::optional<std::string_view> substring;
    StringComparison comp;
    bool expected;
};

TEST(StringExtensions, ContainsUnderEachComparison) {
    const auto ignore = StringComparison::InvariantCultureIgnoreCase;
    // The last two "Rescue" rows pass values outside the enum: the answer is false although the
    // text is there. CurrentCulture is expected to respect case, like Ordinal.
    const ContainsCase cases[] = {
        {"Restart Rescue", "rescue", ignore, true},
        {"Restart Rescue", "rescue", StringComparison::Ordinal, false},
        {"Restart Rescue", "rescue", StringComparison::OrdinalIgnoreCase, true},
        {"Restart Rescue", "Rescue", StringComparison::InvariantCulture, true},
        {"Restart Rescue", std::nullopt, ignore, false},
        {"Restart Rescue", "", ignore, true},
        {"", "", StringComparison::Ordinal, true},
        {"", "a", ignore, false},
        {"Restart Rescue", "Rescue", static_cast<StringComparison>(42), false},
        {"Restart Rescue", "Rescue", static_cast<StringComparison>(-1), false},
        // Every cased script, not only ASCII.
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ", ignore, true},
        {"ПРИВЕТ МИР", "мир", ignore, true},
        {"ÀÉÎÕÜ", "àéîõü", ignore, true},
        {"ÀÉÎÕÜ", "àéîõü", StringComparison::CurrentCulture, false},
        {"Ǆemal", "ǆ", ignore, true},
        {"开始游戏", "游戏", ignore, true},
        {"开始游戏", "游 戏", ignore, false},
    };
    for (const ContainsCase& c : cases)
        EXPECT_EQ(StringExtensions::Contains(c.str, c.substring, c.comp), c.expected)
            << c.str << " / " << (c.substring ? std::string(*c.substring) : "none") << " / " << int(c.comp);
}

TEST(StringExtensions, IndicesAndLengthsCountCodePoints) {
    const auto ignore = StringComparison::OrdinalIgnoreCase;
    // Four characters stand before "Start", so the index is 4, although they take 12 bytes in
    // UTF-8.
    EXPECT_EQ(StringExtensions::IndexOf("点击移动Start", "START", ignore), 4);
    // The final ς has to match the capital Σ; seven letters and a space come first, hence 8.
    EXPECT_EQ(StringExtensions::IndexOf("ΣΊΣΥΦΟΣ μύθος", "ΜΎΘΟΣ", ignore), 8);
    EXPECT_EQ(StringExtensions::IndexOf("abc", "d", ignore), -1);
    EXPECT_EQ(StringExtensions::Length("恭喜！获得胜利\n\n您将"), 11);
    EXPECT_EQ(StringExtensions::Length(""), 0);
    EXPECT_EQ(StringExtensions::Substring("★开始游戏★", 1, 4), "开始游戏");
    EXPECT_EQ(StringExtensions::Substring("★开始游戏★", 5), "★");
    // A start past the six characters gives an empty string, and a length that is too long is cut
    // at the end.
    EXPECT_EQ(StringExtensions::Substring("★开始游戏★", 9), "");
    EXPECT_EQ(StringExtensions::Substring("abc", 1, 99), "bc");
    // A broken byte counts as one character and is kept as it was.
    const std::string broken =
        "a\xff"
        "b";
    EXPECT_EQ(StringExtensions::Length(broken), 3);
    EXPECT_EQ(StringExtensions::Substring(broken, 0, 2), "a\xff");
    EXPECT_EQ(StringExtensions::IndexOf(broken, "B", ignore), 2);
}

}  // namespace
