/*
 * Turns the locale settings of the environment into one of the DeviceLanguage numbers.
 * DetectDeviceLanguage picks the variable, DeviceLanguageFromLocale strips and parses its value
 * with ICU, and a table maps the language code; Chinese takes a separate path that looks at script
 * and region.
 */
#include "Platform/Storage/DeviceLanguage.h"

#include <unicode/locid.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

using namespace DeviceLanguage;

namespace {

// Several codes may share a language, as no, nb and nn do, but a code appears once, so the order
// of the table does not matter.
struct LanguageCode {
    std::string_view code;  // ISO 639 code, lower case
    int language;
};

// Chinese is decided by script and region, not here.
constexpr LanguageCode kLanguages[] = {
    {"af", Afrikaans},     {"ar", Arabic},        {"eu", Basque},        {"be", Belarusian},
    {"bg", Bulgarian},     {"ca", Catalan},       {"cs", Czech},         {"da", Danish},
    {"nl", Dutch},         {"en", English},       {"et", Estonian},      {"fo", Faroese},
    {"fi", Finnish},       {"fr", French},        {"de", German},        {"el", Greek},
    {"he", Hebrew},        {"iw", Hebrew},        {"hu", Hungarian},     {"is", Icelandic},
    {"id", Indonesian},    {"in", Indonesian},    {"it", Italian},       {"ja", Japanese},
    {"ko", Korean},        {"lv", Latvian},       {"lt", Lithuanian},    {"no", Norwegian},
    {"nb", Norwegian},     {"nn", Norwegian},     {"pl", Polish},        {"pt", Portuguese},
    {"ro", Romanian},      {"ru", Russian},       {"sh", SerboCroatian}, {"sr", SerboCroatian},
    {"hr", SerboCroatian}, {"bs", SerboCroatian}, {"sk", Slovak},        {"sl", Slovenian},
    {"es", Spanish},       {"sv", Swedish},       {"th", Thai},          {"tr", Turkish},
    {"uk", Ukrainian},     {"vi", Vietnamese},
};

// The locale's script, region and variant subtags, lower case. ICU's POSIX-style reading leaves tags
// it cannot place (after an extended language subtag: "zh-yue-HK") in the variant, so they count too.
std::vector<std::string> Tags(const icu::Locale& locale) {
    // Joined first and split again below, because the variant may itself hold several tags. For
    // zh_TW the text is "_tw_", and skipping the empty pieces leaves just "tw".
    std::string all = std::string(locale.getScript()) + "_" + locale.getCountry() + "_" + locale.getVariant();
    std::transform(all.begin(), all.end(), all.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::vector<std::string> tags;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find('_', start), all.size());
        if (end > start) tags.push_back(all.substr(start, end - start));
        // At the last piece `end` is the text's length, so this steps past it and ends the loop.
        start = end + 1;
    }
    return tags;
}

// The script outranks the region: zh-Hant-CN is written in traditional characters.
int ChineseVariant(const icu::Locale& locale) {
    const std::vector<std::string> tags = Tags(locale);
    auto has = [&tags](std::initializer_list<std::string_view> wanted) {
        return std::any_of(tags.begin(), tags.end(), [&wanted](const std::string& t) {
            return std::find(wanted.begin(), wanted.end(), t) != wanted.end();
        });
    };
    if (has({"hans"})) return ChineseSimplified;
    if (has({"hant"})) return ChineseTraditional;
    if (has({"cn", "sg"})) return ChineseSimplified;
    if (has({"tw", "hk", "mo"})) return ChineseTraditional;
    // With neither a known script nor a known region, as for plain "zh", the general value is
    // returned.
    return DeviceLanguage::Chinese;
}

}  // namespace

int DeviceLanguageFromLocale(std::string_view locale) {
    // Drops the encoding and modifier: "de_DE.UTF-8" becomes "de_DE", and "C.UTF-8" becomes "C"
    // for the test below.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // These two name the plain POSIX locale and no language, so they are settled before ICU sees
    // them.
    if (locale == "C" || locale == "POSIX") return English;
    if (locale.empty()) return Unknown;
    // ICU needs a zero-terminated string, which a string_view does not promise, hence the copy.
    const icu::Locale parsed(std::string(locale).c_str());
    if (parsed.isBogus()) return Unknown;
    // Points into `parsed`, so it must not outlive it.
    const std::string_view language = parsed.getLanguage();
    if (language == "zh") return ChineseVariant(parsed);
    for (const LanguageCode& l : kLanguages)
        if (language == l.code) return l.language;
    return Unknown;
}

int DetectDeviceLanguage(const EnvLookup& env) {
    // The order is the POSIX precedence. The first variable that is set and not empty decides,
    // even when its language is unknown: LC_ALL=xx with LANG=fr_FR gives Unknown, not French.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty `env` means the real environment; a caller can pass its own lookup instead.
        const char* value = env ? env(name) : std::getenv(name);
        if (value && *value) return DeviceLanguageFromLocale(value);
    }
    return English;
}
