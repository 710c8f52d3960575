// The program itself, headless, on a "main" built from the game's ad templates: a script presses the
// reward button once it shows, the advert plays to its end, and --dump-prefs tells what was paid.
// The networks are set through the environment, as a tester would set them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "AdMenuAssets.h"
#include "App/ShellRun.h"

namespace {

struct NetworkCase {
    const char* name;
    const char* fillRate;
    int coins;  // -1: never stored
    bool videoSeen;
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class MenuRewardScenario : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(MenuRewardScenario, PressingTheRewardButtonPaysOnceTheVideoHasPlayed) {
    const NetworkCase& c = GetParam();
    AdMenuAssets menu("menu-reward");
    // A config folder of its own: the tester's settings.json must not decide the result.
    const std::string env = "XDG_CONFIG_HOME=" + (menu.root / "config").string() +
                            " OUTBREAK_AD_LOAD_DELAY=0.5 OUTBREAK_AD_FILL_RATE=" + c.fillRate;
    const std::string log = (menu.root / "run.log").string();
    ShellRun r = RunOutbreak("--headless --seconds 10 --assets " + menu.assets.string() + " --data-dir " +
                                 menu.data.string() + " --script " + menu.script() + " --log-file " + log +
                                 " --dump-prefs",
                             env);
    ASSERT_EQ(r.code, 0) << r.out;
    nlohmann::json prefs = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(prefs.is_object()) << r.out;
    EXPECT_EQ(prefs.value("coin", -1), c.coins);

    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("HandleRewardBasedVideoClosed event received") != std::string::npos, c.videoSeen);
    EXPECT_NE(text.find("UMeng"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Networks, MenuRewardScenario,
                         ::testing::Values(NetworkCase{"AlwaysFilling", "1", 200, true},
                                           NetworkCase{"NeverFilling", "0", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
