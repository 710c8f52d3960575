// The render_scale setting: its text, and where it is read from (the settings file, then
// OUTBREAK_RENDER_SCALE), with out-of-range and malformed values warned about and ignored.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Storage/SettingsFileTest.h"

namespace {

// A default-constructed scale means automatic; it is also the result Load must give when no source
// holds a usable value.
const RenderScale kAuto{};
// The leading false is what sets a fixed share apart from kAuto.
RenderScale Fixed(float s) { return RenderScale{false, s}; }

struct ParseCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    std::string name;
    std::string text;
    // Empty when the text must be refused.
    std::optional<RenderScale> expected;
};
// The quotes keep the empty text and the spaces of " AUTO " visible in a failure message.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name << " ('" << c.text << "')"; }

class RenderScaleParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RenderScaleParse, ReadsAutoOrAShareFromHalfToWhole) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RenderScale::Parse(c.text), c.expected);
}

// Both ends of the range belong to it: 0.5 and 1 are read, 0.49 and 1.01 are refused. The whole
// text has to be the number, so "0.8x" and "75%" fail although they begin with one. "nan" needs
// its own case because it compares false with both limits, and a test for below 0.5 or above 1
// would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Texts, RenderScaleParse,
    testing::Values(ParseCase{"Auto", "auto", kAuto}, ParseCase{"AutoInCapitalsWithSpaces", " AUTO ", kAuto},
                    ParseCase{"Half", "0.5", Fixed(0.5f)}, ParseCase{"Whole", "1", Fixed(1.0f)},
                    ParseCase{"WholeWithDecimals", "1.0", Fixed(1.0f)},
                    ParseCase{"ThreeQuarters", "0.75", Fixed(0.75f)},
                    ParseCase{"JustUnderHalf", "0.49", std::nullopt},
                    ParseCase{"JustOverWhole", "1.01", std::nullopt}, ParseCase{"Zero", "0", std::nullopt},
                    ParseCase{"Negative", "-0.7", std::nullopt}, ParseCase{"Percent", "75%", std::nullopt},
                    ParseCase{"TrailingText", "0.8x", std::nullopt}, ParseCase{"Empty", "", std::nullopt},
                    ParseCase{"NotANumber", "nan", std::nullopt}, ParseCase{"Infinite", "inf", std::nullopt},
                    ParseCase{"AWord", "fast", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

class RenderScaleLoad : public SettingsFileTest {
protected:
    RenderScaleLoad() : SettingsFileTest("render-scale") {}
    ~RenderScaleLoad() override {
        // The current scale and the captured log are static state, so they are reset here to keep
        // one test's values out of the next.
        RenderScale::SetCurrent(std::nullopt);
        Log::ClearCapture();
    }
};

TEST_F(RenderScaleLoad, TheFileThenTheEnvironmentAndBadValuesAreWarnedAboutAndIgnored) {
    const struct {
        const char* what;
        // Empty means no settings file at all.
        std::optional<std::string> file;
        // Empty means the variable is not set.
        std::optional<std::string> env;
        RenderScale expected;
        const char* warningNames;  // null: no warning
    } cases[] = {
        {"nothing set: automatic", std::nullopt, std::nullopt, kAuto, nullptr},
        {"a number in the file", R"({"render_scale": 0.7})", std::nullopt, Fixed(0.7f), nullptr},
        {"a text in the file", R"({"render_scale": "0.8"})", std::nullopt, Fixed(0.8f), nullptr},
        {"auto in the file", R"({"render_scale": "auto"})", std::nullopt, kAuto, nullptr},
        {"the environment over the file", R"({"render_scale": 0.9})", "0.6", Fixed(0.6f), nullptr},
        {"the environment alone", std::nullopt, "auto", kAuto, nullptr},
        {"out of range in the file", R"({"render_scale": 2})", std::nullopt, kAuto,
         "settings.json key render_scale"},
        {"out of range in the environment keeps the file's", R"({"render_scale": 0.9})", "0.3", Fixed(0.9f),
         "OUTBREAK_RENDER_SCALE"},
        {"a word in the environment", std::nullopt, "fast", kAuto, "OUTBREAK_RENDER_SCALE"},
        {"a list in the file", R"({"render_scale": [1]})", std::nullopt, kAuto,
         "settings.json key render_scale"},
        {"other parts' keys are left alone", R"({"ad_fill_rate": 5, "render_scale": 0.55})", std::nullopt,
         Fixed(0.55f), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file and the variable are both removed before the row's own are put in place, or a
        // row that sets neither would see those of the row before.
        RemoveFile();
        if (c.file) WriteFile(*c.file);
        vars.erase("OUTBREAK_RENDER_SCALE");
        if (c.env) vars["OUTBREAK_RENDER_SCALE"] = *c.env;
        // Cleared just before the load, so that the warnings counted below come from this row
        // alone.
        Log::ClearCapture();
        EXPECT_EQ(RenderScale::Load(Env()), c.expected);
        const auto warnings = Warnings();
        if (!c.warningNames) {
            // The message is built only when the check fails, that is when there is a first
            // warning to show.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
            continue;
        }
        // Has to stop the test on failure, as the next checks index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warningNames), std::string::npos) << warnings[0];
        // The warning must also tell the player which values are accepted, whichever source was
        // wrong.
        EXPECT_NE(warnings[0].find("auto or a number from 0.5 to 1"), std::string::npos) << warnings[0];
    }
}

}  // namespace
