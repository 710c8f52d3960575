#include "Platform/Storage/DeviceLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace DeviceLanguage;

namespace {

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

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// "zh_Hant_TW" -> {"zh", "hant", "tw"}
std::vector<std::string> Parts(std::string_view locale) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= locale.size()) {
        size_t end = std::min(locale.find_first_of("_-", start), locale.size());
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

// The script outranks the region: zh-Hant-CN is written in traditional characters.
int ChineseVariant(const std::vector<std::string>& parts) {
    auto has = [&parts](std::initializer_list<std::string_view> tags) {
        return std::any_of(parts.begin() + 1, parts.end(), [&tags](const std::string& p) {
            return std::find(tags.begin(), tags.end(), p) != tags.end();
        });
    };
    if (has({"hans"})) return ChineseSimplified;
    if (has({"hant"})) return ChineseTraditional;
    if (has({"cn", "sg"})) return ChineseSimplified;
    if (has({"tw", "hk", "mo"})) return ChineseTraditional;
    return DeviceLanguage::Chinese;
}

}  // namespace

int DeviceLanguageFromLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") return English;
    if (locale.empty()) return Unknown;
    std::vector<std::string> parts = Parts(locale);
    if (parts[0] == "zh") return ChineseVariant(parts);
    for (const LanguageCode& l : kLanguages)
        if (parts[0] == l.code) return l.language;
    return Unknown;
}

int DetectDeviceLanguage(const EnvLookup& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env ? env(name) : std::getenv(name);
        if (value && *value) return DeviceLanguageFromLocale(value);
    }
    return English;
}
