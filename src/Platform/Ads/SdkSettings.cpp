/*
 * Turns the settings' text into an SdkSettings and keeps the shared copy that the networks read.
 * Load hands a table of keys to Settings::Read, and each entry checks its text and writes its
 * field only when the text is valid, so a refused value leaves the default. Publisher values are
 * taken as any text and compared with their expected forms afterwards, which only logs warnings.
 * Current loads at first use and keeps the result until SetCurrent replaces it.
 */
#include "Platform/Ads/SdkSettings.h"

#include <regex>
#include <string_view>

#include "Platform/Core/Application.h"
#include "Platform/Core/FileRead.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/Settings.h"

namespace fs = std::filesystem;

namespace {

std::optional<double> Number(std::string_view t) { return Settings::Number(t); }
std::optional<bool> Bool(std::string_view t) { return Settings::Bool(t); }
std::string Lower(std::string_view t) { return Settings::Lower(t); }
std::string_view Trim(std::string_view t) { return Settings::Trim(t); }

// The member is a template argument, so each text key gets a plain function that fits Key::apply.
template <std::string SdkSettings::*Member>
bool Text(SdkSettings& s, std::string_view t) {
    s.*Member = std::string(t);
    return true;
}

// An hour: a wait longer than that is a slip of the keyboard, and would leave adverts that never come
// or never go.
constexpr double kLongestWait = 3600;

// Each key: how to apply its text, and what a valid value looks like (for the warning).
struct Key {
    const char* name;
    const char* expected;
    // Returns false to refuse the text and must then leave the settings untouched. As a plain
    // function pointer it takes only lambdas without captures.
    bool (*apply)(SdkSettings&, std::string_view);
};

const Key kKeys[] = {
    {"ad_fill_rate", "a number from 0 to 1",
     [](SdkSettings& s, std::string_view t) {
         auto v = Number(t);
         if (!v || *v < 0 || *v > 1) return false;
         s.adFillRate = *v;
         return true;
     }},
    {"ad_load_delay", "a number of seconds from 0 to 3600",
     [](SdkSettings& s, std::string_view t) {
         auto v = Number(t);
         if (!v || *v < 0 || *v > kLongestWait) return false;
         s.adLoadDelay = *v;
         return true;
     }},
    {"ad_force_fail", "none, load, show or load,show",
     [](SdkSettings& s, std::string_view t) {
         // Collected in locals and stored after the whole list has parsed, so "load,other" is
         // refused without switching on failing loads.
         bool load = false, show = false;
         std::string all = Lower(t);
         std::string_view rest = all;
         while (!rest.empty()) {
             // For "Load + show" the first cut is at 5, giving "load"; the rest has no separator,
             // so it is taken whole and the loop ends. The views point into all, which has to
             // outlive them.
             size_t cut = rest.find_first_of(",+");
             std::string_view word = Trim(rest.substr(0, cut));
             rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
             // "none" adds nothing but clears nothing either: "load,none" still fails loads. Empty
             // words pass, so an empty text turns both off.
             if (word == "load")
                 load = true;
             else if (word == "show")
                 show = true;
             else if (word == "all")
                 load = show = true;
             else if (word != "none" && !word.empty())
                 return false;
         }
         s.adFailLoads = load;
         s.adFailShows = show;
         return true;
     }},
    {"ad_auto_close", "a number of seconds from 0 to 3600, or never",
     [](SdkSettings& s, std::string_view t) {
         // Stored as a value, not left unset, because unset falls back to the headless default.
         if (Lower(Trim(t)) == "never") {
             s.adAutoClose = -1.0;
             return true;
         }
         // "never" is the word for never: a negative number is more likely a slip than a wish.
         auto v = Number(t);
         if (!v || *v < 0 || *v > kLongestWait) return false;
         s.adAutoClose = *v;
         return true;
     }},
    {"video_ads_supported", "true or false",
     [](SdkSettings& s, std::string_view t) {
         auto v = Bool(t);
         if (!v) return false;
         s.videoAdsSupported = *v;
         return true;
     }},
    {"admob_app_id", "text", &Text<&SdkSettings::admobAppId>},
    {"admob_interstitial_id", "text", &Text<&SdkSettings::admobInterstitialId>},
    {"admob_rewarded_id", "text", &Text<&SdkSettings::admobRewardedId>},
    {"video_ads_game_id", "text", &Text<&SdkSettings::videoAdsGameId>},
    {"analytics_app_key", "text", &Text<&SdkSettings::analyticsAppKey>},
};

// A group in the pattern, where there is one, captures the publisher's digits.
struct Form {
    const char* key;
    std::string SdkSettings::*value;
    const char* pattern;
    const char* description;
};

// The app id has to stay ahead of the ad units: CheckForms compares them with the publisher it
// found there.
const Form kForms[] = {
    {"admob_app_id", &SdkSettings::admobAppId, R"(ca-app-pub-(\d{16})~\d{10})",
     "ca-app-pub-, 16 digits, a tilde and 10 digits"},
    {"admob_interstitial_id", &SdkSettings::admobInterstitialId, R"(ca-app-pub-(\d{16})/\d{10})",
     "ca-app-pub-, 16 digits, a slash and 10 digits"},
    {"admob_rewarded_id", &SdkSettings::admobRewardedId, R"(ca-app-pub-(\d{16})/\d{10})",
     "ca-app-pub-, 16 digits, a slash and 10 digits"},
    {"video_ads_game_id", &SdkSettings::videoAdsGameId, R"(\d{7})", "seven digits"},
    {"analytics_app_key", &SdkSettings::analyticsAppKey, R"([0-9a-f]{24})",
     "24 lowercase hexadecimal digits"},
};

// The values are the publisher's own: the warnings name the key, never the value.
void CheckForms(const SdkSettings& s) {
    // Stays empty when the app id is malformed, and the publisher comparison is then skipped.
    std::string appPublisher;
    for (const Form& f : kForms) {
        std::smatch m;
        const std::string& value = s.*f.value;
        // The whole value has to match, not a part of it. The matches point into value, a
        // reference to the settings' own string, so they stay valid below.
        if (!std::regex_match(value, m, std::regex(f.pattern))) {
            Log::Warning(std::string("settings: ") + f.key + " is not of the form " + f.description +
                         "; it is used as it is");
            continue;
        }
        // m[0] is the whole match, so a pattern without a group gives size 1 and has no publisher
        // to compare.
        if (m.size() < 2) continue;
        if (f.value == &SdkSettings::admobAppId)
            appPublisher = m[1];
        else if (!appPublisher.empty() && m[1] != appPublisher)
            Log::Warning(std::string("settings: ") + f.key +
                         " belongs to another publisher than admob_app_id");
    }
}

std::optional<SdkSettings>& current() {
    static std::optional<SdkSettings> s;
    return s;
}

}  // namespace

// A set value wins, even the -1 of "never"; only an unset one depends on the run being headless.
double SdkSettings::autoCloseSeconds() const {
    if (adAutoClose) return *adAutoClose;
    return Application::isHeadless() ? 5.0 : -1.0;
}

SdkSettings SdkSettings::Instant(bool filled) {
    SdkSettings s;
    s.adFillRate = filled ? 1.0 : 0.0;
    s.adLoadDelay = 0;
    // Set explicitly, or a headless test would get the five-second close.
    s.adAutoClose = -1.0;
    return s;
}

fs::path SdkSettings::FilePath(const EnvLookup& env) { return Settings::FilePath(env); }

SdkSettings SdkSettings::Load(const EnvLookup& env) {
    SdkSettings s;
    std::vector<Settings::Key> keys;
    // The lambdas refer to the local s and to the static table, so the keys may be used only until
    // Load returns.
    for (const Key& key : kKeys)
        keys.push_back(
            {key.name, key.expected, [&s, &key](std::string_view text) { return key.apply(s, text); }});
    Settings::Read(keys, env);
    // Runs after Read, so it judges the final values, defaults included.
    CheckForms(s);
    return s;
}

// The reference points into the shared copy: after SetCurrent, a caller still holding it sees the
// new values.
const SdkSettings& SdkSettings::Current() {
    if (!current()) current() = Load();
    return *current();
}

void SdkSettings::SetCurrent(SdkSettings settings) { current() = std::move(settings); }
