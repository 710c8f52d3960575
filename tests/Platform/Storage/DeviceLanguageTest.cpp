/*
 * Checks how locale names turn into the platform's language numbers, and which environment
 * variable supplies the name. The first test feeds names straight to DeviceLanguageFromLocale; the
 * second gives DetectDeviceLanguage a lookup over a small map, so the machine's own locale plays
 * no part.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Platform/Storage/DeviceLanguage.h"

namespace {

using namespace DeviceLanguage;

// Upper and lower case, and "_" and "-", count the same, and the encoding after the dot is
// ignored. For Chinese a script decides before the region does: zh-Hans-HK is simplified and
// zh_Hant_CN traditional. Without a script the region decides, and one that settles nothing, as in
// zh_US, gives plain Chinese. The language part has to match whole, so zhx_CN is unknown.
TEST(DeviceLanguageTest, LocaleNamesMapToThePlatformNumbering) {
    const std::pair<const char*, int> cases[] = {
        {"zh_CN.UTF-8", ChineseSimplified},
        {"zh_SG", ChineseSimplified},
        {"zh_CN.GB18030", ChineseSimplified},
        {"zh-Hans", ChineseSimplified},
        {"zh-Hans-HK", ChineseSimplified},
        {"zh_cn", ChineseSimplified},
        {"ZH-CN", ChineseSimplified},
        {"zh_TW.Big5", ChineseTraditional},
        {"zh_HK.UTF-8", ChineseTraditional},
        {"zh_MO", ChineseTraditional},
        {"zh-Hant", ChineseTraditional},
        {"zh_Hant_CN", ChineseTraditional},
        {"zh-Hant-TW", ChineseTraditional},
        {"zh_CN_Hant", ChineseTraditional},  // a script out of its place still outranks the region
        {"zh-yue-HK", ChineseTraditional},   // an extended language subtag before the region
        {"zh-cmn-Hans-CN", ChineseSimplified},
        {"zh__TW", ChineseTraditional},
        {"zh", Chinese},
        {"zh.UTF-8", Chinese},
        {"zh_US", Chinese},
        {"en_US.UTF-8", English},
        {"en", English},
        {"en_GB.ISO-8859-15@euro", English},
        {"en-AU", English},
        {"C", English},
        {"C.UTF-8", English},
        {"POSIX", English},
        {"fr_FR.UTF-8@euro", French},
        {"de_DE", German},
        {"ja_JP.eucJP", Japanese},
        {"ko_KR.UTF-8", Korean},
        {"ru_RU", Russian},
        {"es-419", Spanish},
        {"pt_BR", Portuguese},
        {"nb_NO", Norwegian},
        {"sr_RS@latin", SerboCroatian},
        {"", Unknown},
        {".UTF-8", Unknown},
        {"xx_YY", Unknown},
        {"zhx_CN", Unknown},
        {"_CN", Unknown},
        {"iw_IL", Hebrew},
        {"in_ID", Indonesian},
        {"eng", English},  // the three-letter code of English
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(DeviceLanguageFromLocale(locale), expected) << locale;
}

// A variable set to nothing is passed over like an unset one. LC_ALL=C is a real value and hides a
// Chinese LANG. LC_CTYPE is not consulted, so with it alone, as with nothing set, the answer is
// English and not Unknown.
TEST(DeviceLanguageTest, FirstNonEmptyOfLcAllLcMessagesLangWins) {
    struct Case {
        std::map<std::string, std::string> vars;
        int expected;
    };
    const Case cases[] = {
        {{{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         ChineseTraditional},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ChineseSimplified},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "zh_CN.UTF-8"}}, French},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_HK.UTF-8"}}, ChineseTraditional},
        {{{"LANG", "zh"}}, Chinese},
        {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, English},
        {{{"LC_CTYPE", "zh_CN.UTF-8"}}, English},
        {{}, English},
    };
    for (const Case& c : cases) {
        // The pointers lead into the row's own map, which outlives the call.
        auto env = [&c](const char* name) -> const char* {
            auto it = c.vars.find(name);
            return it == c.vars.end() ? nullptr : it->second.c_str();
        };
        // Lists the row's variables for the failure message, as the rows have no names.
        std::string trace;
        for (const auto& [name, value] : c.vars) trace += name + "=" + value + " ";
        EXPECT_EQ(DetectDeviceLanguage(env), c.expected) << trace;
    }
}

}  // namespace
