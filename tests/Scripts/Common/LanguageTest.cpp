/*
 * Pins down the translation table and the lookups over it. A lookup walks the entries in order and
 * matches either the English or the Chinese side, then gives back the side the current language
 * asks for; substring mode replaces just the matched span, exact mode demands the whole text. That
 * makes entry order part of the behaviour, and the table tests guard it. The language comes from a
 * stored preference or, without one, from the device, so the cases set both before they ask.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Common/StringExtensions.h"

namespace {

constexpr int kNone = 0;  // no "language" key stored

// Restores the device language the other suites expect.
class DeviceLanguage : public testing::Test {
protected:
    void SetUp() override {
        saved_ = Application::systemLanguage();
        PlayerPrefs::UseMemory();
    }
    void TearDown() override { Application::SetSystemLanguage(saved_); }
    // Switches to in-memory preferences anew for each case, so a language stored by the case
    // before does not linger and kNone really means that no key exists.
    static void Use(int stored, int device) {
        PlayerPrefs::UseMemory();
        if (stored != kNone) PlayerPrefs::SetInt("language", stored);
        Application::SetSystemLanguage(device);
    }

private:
    int saved_ = 10;
};

TEST(LanguageTable, KeepsEntryOrderAndExactTexts) {
    const auto& table = Language::LanguageDictionary();
    ASSERT_EQ(table.size(), 68u);
    // Language 6 is the only one with a translation slot. Each entry therefore holds exactly one
    // translation, and other languages have nothing to look up.
    EXPECT_EQ(Language::LanguageList(), std::vector<int>{6});
    EXPECT_EQ(table.front().English, "Click Move");
    EXPECT_EQ(table.front().Translations, std::vector<std::string>{"点击移动"});
    EXPECT_EQ(table[24].English, "Unlock");  // tried before "Lock", which makes "未解锁" read "未Unlock"
    EXPECT_EQ(table[54].English, "Lock");
    EXPECT_EQ(table[33].English, "Restart");
    EXPECT_EQ(table[34].English, "Start");
    EXPECT_EQ(table[43].English, "Congratulations!");
    EXPECT_EQ(table[43].Translations[0], "恭喜！获得胜利\n\n您将获得以下奖励");
    // The trailing spaces are part of the texts.
    EXPECT_EQ(table[29].English, "Get to Level ");
    EXPECT_EQ(table[39].English, "Level ");
    EXPECT_EQ(table[64].English, ".");
    EXPECT_EQ(table[64].Translations[0], "关");
    // A single space is an entry of its own, so in substring mode a text with a space that no
    // earlier entry matches gets 天 in place of its first space. It sits late in the table to let
    // longer texts match first.
    EXPECT_EQ(table[65].English, " ");
    EXPECT_EQ(table[65].Translations[0], "天");
    // The game's own texts come after the table's, so lookups of the others are unchanged.
    EXPECT_EQ(table[66].English, "Progress is not being saved");
    EXPECT_EQ(table[67].Translations[0], "存档文件无法写入");

    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Translations.size(), 1u) << i + 1;
        // Compares each pair once, the later entry against those before it. Messages count entries
        // from 1, while the indices above count from 0.
        for (size_t j = 0; j < i; ++j) {
            // Exact mode relies on both sides being unique, letter case ignored.
            EXPECT_FALSE(StringExtensions::Equals(table[i].English, table[j].English,
                                                  StringComparison::InvariantCultureIgnoreCase))
                << i + 1 << " " << j + 1;
            EXPECT_NE(table[i].Translations[0], table[j].Translations[0]) << i + 1 << " " << j + 1;
        }
    }
}

struct GetStrCase {
    const char* label;
    int stored;  // kNone: no key
    // Matters only when nothing is stored. The cases storing 10 use device 6 and the ones storing
    // 6 use device 10, so a lookup that wrongly asked the device would give the opposite language.
    int device;
    std::string key;
    bool allMatch;
    std::string expected;
};

// GoogleTest finds this by argument type and prints the label for a failing case in place of the
// raw bytes of the struct.
void PrintTo(const GetStrCase& c, std::ostream* os) { *os << c.label; }

// DeviceLanguage already brings in testing::Test, so only the parameter interface is added here;
// inheriting TestWithParam as well would give two Test bases.
class LanguageGetStr : public DeviceLanguage, public testing::WithParamInterface<GetStrCase> {};

TEST_P(LanguageGetStr, TranslatesAsTheTableSays) {
    const GetStrCase& c = GetParam();
    Use(c.stored, c.device);
    // In "未解锁" the entry "解锁" (index 24) is found before the full "未解锁" (index 54), which leaves
    // the first character and gives "未Unlock". Exact mode skips the partial match and gives
    // "Lock".
    EXPECT_EQ(Language::GetStr(c.key, c.allMatch), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Language, LanguageGetStr,
    testing::Values(GetStrCase{"to English", 10, 6, "开始游戏", false, "Start"},
                    GetStrCase{"to Chinese", 6, 10, "Start", false, "开始游戏"},
                    GetStrCase{"rest of the text kept", 10, 6, "生命+", false, "Hp+"},
                    GetStrCase{"rest kept on both sides", 6, 10, "x Tap Shot!", false, "x 点击射击!"},
                    GetStrCase{"day label head", 10, 6, "第", false, "Level "},
                    GetStrCase{"day label tail", 10, 6, "天", false, " "},
                    GetStrCase{"first match wins: Unlock before Lock", 10, 6, "未解锁", false, "未Unlock"},
                    GetStrCase{"first match wins: Restart before Start", 6, 10, "Restart", false, "重新开始"},
                    GetStrCase{"longer entry found first", 6, 10, "Restart Rescue", false, "重新营救"},
                    GetStrCase{"the space entry", 6, 10, "Xyz Qwv", false, "Xyz天Qwv"},
                    GetStrCase{"the period entry", 6, 10, "Xyz.", false, "Xyz关"},
                    GetStrCase{"nothing to match", 6, 10, "Xyzzy", false, "Xyzzy"},
                    GetStrCase{"substring match ignores case", 6, 10, "START", false, "开始游戏"},
                    GetStrCase{"English spelling restored", 10, 6, "hp 5", false, "Hp 5"},
                    GetStrCase{"exact mode ignores case", 6, 10, "START", true, "开始游戏"},
                    GetStrCase{"exact mode wants the whole text", 6, 10, "Start!", true, "Start!"},
                    GetStrCase{"exact mode, no first-match surprise", 10, 6, "未解锁", true, "Lock"},
                    // A label shown in Chinese must come back to English.
                    GetStrCase{"exact mode from Chinese", 10, 6, "开始游戏", true, "Start"},
                    GetStrCase{"exact mode, English stays", 10, 6, "start", true, "Start"},
                    GetStrCase{"empty, substring", 6, 10, "", false, ""},
                    GetStrCase{"empty, exact", 10, 6, "", true, ""},
                    GetStrCase{"no stored language follows the device", kNone, 10, "开始游戏", false,
                               "Start"},
                    GetStrCase{"device Chinese", kNone, 6, "Start", false, "开始游戏"},
                    GetStrCase{"device 40 has no slot", kNone, 40, "Start", false, "Start"},
                    GetStrCase{"a language without a slot", 14, 10, "Start", false, "Start"},
                    GetStrCase{"indices count characters", 10, 6, "★开始游戏★", false, "★Start★"}),
    [](const testing::TestParamInfo<GetStrCase>& info) {
        // "first match wins: Unlock before Lock" -> FirstMatchWinsUnlockBeforeLock
        std::string name;
        // Test names may hold only letters, digits and underscores, so other characters are
        // dropped and the next letter is raised. Two labels that differ only in punctuation or
        // spacing would end up with the same name, which GoogleTest rejects.
        bool upper = true;
        for (const char* p = info.param.label; *p; ++p) {
            const char c = *p;
            // The cast is needed because isalnum and toupper are undefined for negative values,
            // which a plain char can have.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
                upper = false;
            } else {
                upper = true;
            }
        }
        return name;
    });

TEST_F(DeviceLanguage, StoredLanguageChoice) {
    struct Case {
        int stored, device;
        bool chineseBefore;
        int storedAfterInit;
    };
    // With no key stored, IsChinese answers true whatever the device, even for 10. InitLanguage
    // then settles it: devices 6, 40 and 41 store 6, while 10 and 14 store 10. A language already
    // stored is kept, as in 10 with device 6.
    for (const Case& c : {Case{kNone, 40, true, 6}, Case{kNone, 41, true, 6}, Case{kNone, 6, true, 6},
                          Case{kNone, 10, true, 10}, Case{kNone, 14, true, 10}, Case{10, 6, false, 10},
                          Case{6, 10, true, 6}}) {
        Use(c.stored, c.device);
        EXPECT_EQ(Language::IsChinese(), c.chineseBefore) << c.stored << "/" << c.device;
        Language::InitLanguage();
        EXPECT_EQ(PlayerPrefs::GetInt("language"), c.storedAfterInit) << c.stored << "/" << c.device;
        EXPECT_EQ(Language::IsChinese(), c.storedAfterInit == 6);
    }
}

// The first argument is the text searched, the second the text sought. The span is half open and
// counts characters, not UTF-8 bytes: after the four characters of "点击移动", "start" covers 4 to 9,
// though those four take twelve bytes.
TEST(LanguageCompare, SpansCountCodePoints) {
    struct Case {
        const char* key;
        const char* str;
        bool found;
        int begin, end;
    };
    // The Greek case shows that letter case is ignored beyond ASCII, accented letters included. An
    // empty text to search finds nothing.
    for (const Case& c : {Case{"点击移动Start", "start", true, 4, 9}, Case{"Start", "Start", true, 0, 5},
                          Case{"abc", "d", false, -1, -1}, Case{"", "Start", false, -1, -1},
                          Case{"ΣΊΣΥΦΟΣ μύθος", "σίσυφοσ", true, 0, 7}}) {
        // Starting from 99 shows that a miss writes -1 to both outputs and does not simply leave
        // them alone.
        int begin = 99, end = 99;
        EXPECT_EQ(Language::Compare(c.key, c.str, begin, end), c.found) << c.key;
        EXPECT_EQ(begin, c.begin) << c.key;
        EXPECT_EQ(end, c.end) << c.key;
    }
}

TEST(LanguageFind, ReportsTheMatchedEntry) {
    const std::vector<std::string>* list = nullptr;
    const std::string* english = nullptr;
    int begin = 0, end = 0;
    ASSERT_TRUE(Language::FindLanguage("Tap 重新开始!", false, list, english, begin, end));
    // The match was on the Chinese side, yet the entry's English text is reported too. "Tap "
    // fills positions 0 to 3, so the match runs from 4 to 8.
    EXPECT_EQ(*english, "Restart");
    EXPECT_EQ(*list, std::vector<std::string>{"重新开始"});
    EXPECT_EQ(begin, 4);
    EXPECT_EQ(end, 8);

    ASSERT_TRUE(Language::FindLanguage("restart", true, list, english, begin, end));
    EXPECT_EQ(*english, "Restart");
    // Exact mode matches the whole text, so it reports no span.
    EXPECT_EQ(begin, -1);
    EXPECT_EQ(end, -1);

    EXPECT_FALSE(Language::FindLanguage("Xyzzy", false, list, english, begin, end));
    // Both pointers still held the previous match, so null here means that a failed lookup clears
    // them.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(english, nullptr);
    EXPECT_EQ(begin, -1);
    EXPECT_EQ(end, -1);
}

// Substring mode replaces only the first matching entry, so some texts come back changed after a trip
// through Chinese: an earlier entry found inside them is what gets translated, on the way there or
// on the way back. Labels showing these texts set AllMatch.
const std::map<std::string, std::string> kSubstringRoundTripQuirks = {
    {"Kill all zombies", "Kill all Zombies"},  // "Zombies" comes first: "Kill all 僵尸数量"
    {"Rescue successful, please proceed to the next rescue site",  // "Success": "Rescue 营救成功ful, …"
     "Rescue Successful, please proceed to the next rescue site"},
    {"Coin is not enough to unlock",
     "Coin is not enough to Unlock"},                 // "Unlock": "Coin is not enough to 解锁"
    {"Game tip: click and pull to control the role",  // back from Chinese, "游戏提示" (Game Tips) comes first
     "Game Tips：点击拉动就可以控制角色"},
    {"Complete the infection", "Complete the Infection"},  // "Infection": "Complete the 丧尸模式"
    {"Lock", "未Unlock"},  // back from "未解锁", "解锁" (Unlock) comes first
    // The single space (" ", 天) comes before the game's own texts: "Progress天is not being saved".
    {"Progress is not being saved", "Progress天is not being saved"},
    {"The save file cannot be written", "The天save file cannot be written"},
};

TEST_F(DeviceLanguage, EveryEntryRoundTrips) {
    // Exact mode must bring back each entry unchanged. Substring mode may differ, but only in the
    // ways the table of quirks lists.
    for (const bool allMatch : {false, true}) {
        for (const auto& entry : Language::LanguageDictionary()) {
            Use(6, 10);
            const std::string chinese = Language::GetStr(entry.English, allMatch);
            Use(10, 6);
            const std::string back = Language::GetStr(chinese, allMatch);
            std::string expected = entry.English;
            // The lookup is made in both modes, but its result counts only in substring mode.
            // "Lock", for example, is expected back as "未Unlock" there and as "Lock" in exact
            // mode.
            if (auto q = kSubstringRoundTripQuirks.find(entry.English);
                !allMatch && q != kSubstringRoundTripQuirks.end()) {
                expected = q->second;
            }
            EXPECT_EQ(back, expected) << "allMatch " << allMatch << " via " << chinese;
            // Checked in exact mode only: in substring mode an earlier entry inside the text may
            // have been translated, so the result need not be this entry's own translation.
            if (allMatch) {
                EXPECT_EQ(chinese, entry.Translations[0]);
            }
        }
    }
}

}  // namespace
