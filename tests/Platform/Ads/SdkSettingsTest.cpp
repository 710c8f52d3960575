/*
 * Checks how SdkSettings::Load combines a JSON settings file, environment variables and built-in
 * defaults, and how FilePath finds that file. The fixture tests write a file, fill the map vars,
 * which they pass to Load through Env(), and then read complaints back through Warnings(). One
 * fixture object serves a whole table of cases, so each loop writes or removes the file and clears
 * the log capture before it loads again. The path test needs neither file nor log, since it looks
 * names up in a map of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "Platform/Ads/SdkSettings.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/SettingsFileTest.h"

namespace fs = std::filesystem;

namespace {

// TEST_F constructs its fixture without arguments, so this class supplies the one that the base
// needs.
class SdkSettingsTest : public SettingsFileTest {
protected:
    SdkSettingsTest() : SettingsFileTest("settings") {}
};

TEST_F(SdkSettingsTest, AMissingFileGivesTheDefaultsQuietlyAndAMalformedOneWithOneWarning) {
    // Comparing with a default-constructed object keeps the test valid when a default changes.
    const SdkSettings defaults;
    const struct {
        std::optional<std::string> file;  // none: no settings file, the usual case on a new machine
        size_t warnings;
    } cases[] = {{std::nullopt, 0}, {"{ \"ad_fill_rate\": ", 1}, {"[1, 2]", 1}, {"", 1}};
    for (const auto& c : cases) {
        // Without this the file of the previous case would still be there for a case that wants
        // none.
        RemoveFile();
        if (c.file) WriteFile(*c.file);
        Log::ClearCapture();
        SdkSettings s = SdkSettings::Load(Env());
        EXPECT_EQ(s.adFillRate, defaults.adFillRate);
        EXPECT_EQ(s.admobAppId, defaults.admobAppId);
        EXPECT_EQ(Warnings().size(), c.warnings) << (c.file ? *c.file : "no file");
    }
}

TEST_F(SdkSettingsTest, TheEnvironmentOverridesTheFile) {
    WriteFile(R"({ // comments are allowed
        "ad_fill_rate": 0.25, "ad_load_delay": 3, "ad_force_fail": "show", "video_ads_supported": false,
        "ad_auto_close": "never", "video_ads_game_id": "7654321", "graphics": { "vsync": true } })");
    // Replaces the file's 3. The file and the variable differ in each overridden setting, so the
    // result shows which one won.
    vars["OUTBREAK_AD_LOAD_DELAY"] = "0";
    // The file names only "show", so adFailLoads can become true only through this list.
    vars["OUTBREAK_AD_FORCE_FAIL"] = "load,show";
    vars["OUTBREAK_VIDEO_ADS_SUPPORTED"] = "yes";
    vars["OUTBREAK_AD_FILL_RATE"] = "";  // empty counts as unset
    SdkSettings s = SdkSettings::Load(Env());
    EXPECT_EQ(s.adFillRate, 0.25);
    EXPECT_EQ(s.adLoadDelay, 0.0);
    EXPECT_TRUE(s.adFailLoads);
    EXPECT_TRUE(s.adFailShows);
    EXPECT_TRUE(s.videoAdsSupported);
    // The file's "never" reads back as a negative number of seconds.
    EXPECT_LT(s.autoCloseSeconds(), 0);
    EXPECT_EQ(s.videoAdsGameId, "7654321");
    // The message is built only when the check fails, so front() is not called on an empty list.
    // The "graphics" entry in the file must not cause a warning either.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(SdkSettingsTest, ABadValueIsNamedAndIgnored) {
    struct Case {
        const char* key;
        const char* value;
    };
    // The table mixes numbers out of range, unknown words and text that a lenient number parser
    // would accept: 1e999 overflows a double, "nan" and "0x1" are valid to strtod, and "0. 5" has
    // a space inside.
    const Case cases[] = {
        {"ad_fill_rate", "1.5"},        {"ad_fill_rate", "most"},     {"ad_load_delay", "-1"},
        {"ad_force_fail", "sometimes"}, {"video_ads_supported", "2"}, {"ad_auto_close", "soon"},
        {"ad_auto_close", "-1"},        {"ad_auto_close", "7200"},    {"ad_load_delay", "1e999"},
        {"ad_fill_rate", "nan"},        {"ad_fill_rate", "0x1"},      {"ad_fill_rate", "0. 5"}};
    const SdkSettings defaults;
    for (const Case& c : cases) {
        std::string env = "OUTBREAK_" + std::string(c.key);
        // toupper is undefined for negative char values, hence the cast. For example, ad_fill_rate
        // becomes OUTBREAK_AD_FILL_RATE.
        for (auto& ch : env) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        // Assigning the whole map drops the variable of the previous case, so XDG_CONFIG_HOME has
        // to be put back each time.
        vars = {{"XDG_CONFIG_HOME", root.string()}, {env, c.value}};
        WriteFile("{}");
        Log::ClearCapture();
        SdkSettings s = SdkSettings::Load(Env());
        // Stops the test here if there is no warning, because the next check indexes the first
        // one.
        ASSERT_EQ(Warnings().size(), 1u) << env;
        EXPECT_NE(Warnings()[0].find(env), std::string::npos) << Warnings()[0];
        EXPECT_EQ(s.adFillRate, defaults.adFillRate);
        EXPECT_EQ(s.adLoadDelay, defaults.adLoadDelay);
        EXPECT_EQ(s.adFailLoads || s.adFailShows, false);
        EXPECT_EQ(s.videoAdsSupported, defaults.videoAdsSupported);
        EXPECT_FALSE(s.adAutoClose.has_value());
    }
}

TEST_F(SdkSettingsTest, PublisherValuesOfAnotherFormAreWarnedAboutWithoutTheValue) {
    struct Case {
        const char* env;
        const char* value;
        const char* warnedKey;  // null: no warning
    };
    // The first app id draws a warning about another key, the interstitial id, which that case
    // leaves alone. The last two rows differ in letter case: 24 hex digits pass in lower case and
    // are warned about in upper case.
    const Case cases[] = {
        {"OUTBREAK_ADMOB_APP_ID", "ca-app-pub-1111111111111111~2222222222", "admob_interstitial_id"},
        {"OUTBREAK_ADMOB_APP_ID", "ca-app-pub-123~4", "admob_app_id"},
        {"OUTBREAK_ADMOB_REWARDED_ID", "ca-app-pub-3940256099942544~5224354917", "admob_rewarded_id"},
        {"OUTBREAK_VIDEO_ADS_GAME_ID", "123456", "video_ads_game_id"},
        {"OUTBREAK_ANALYTICS_APP_KEY", "0123456789ABCDEF01234567", "analytics_app_key"},
        {"OUTBREAK_ANALYTICS_APP_KEY", "fedcba9876543210fedcba98", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env + std::string("=") + c.value);
        vars = {{"XDG_CONFIG_HOME", root.string()}, {c.env, c.value}};
        WriteFile("{}");
        Log::ClearCapture();
        SdkSettings s = SdkSettings::Load(Env());
        std::vector<std::string> warnings = Warnings();
        if (!c.warnedKey) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        // Further warnings may follow; only the first has to name the key.
        ASSERT_GE(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warnedKey), std::string::npos) << warnings[0];
        // Looks at captured lines of every level, because the value must not appear in any of
        // them.
        for (const Log::Line& l : Log::Captured())
            EXPECT_EQ(l.text.find(c.value), std::string::npos) << l.text;
        if (std::string(c.env) == "OUTBREAK_ANALYTICS_APP_KEY") {
            EXPECT_EQ(s.analyticsAppKey, c.value) << "used as it is";
        }
    }
}

TEST_F(SdkSettingsTest, TheDefaultsAreTestValuesOfTheDocumentedForms) {
    WriteFile("{}");
    SdkSettings::Load(Env());
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST(SdkSettingsPath, FollowsTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> vars;
        fs::path expected;
    };
    // A relative XDG_CONFIG_HOME is passed over in favour of .config under HOME, and with neither
    // variable the path is empty.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/a"}}, "/cfg/outbreak-express/settings.json"},
        {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/a"}},
         "/home/a/.config/outbreak-express/settings.json"},
        {{{"HOME", "/home/a"}}, "/home/a/.config/outbreak-express/settings.json"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Returns null for an unset variable, as getenv does. The pointer refers to a string in
        // the case's own map, which outlives the lookup.
        EnvLookup env = [&c](const char* name) -> const char* {
            auto it = c.vars.find(name);
            return it == c.vars.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SdkSettings::FilePath(env), c.expected);
    }
}

}  // namespace
