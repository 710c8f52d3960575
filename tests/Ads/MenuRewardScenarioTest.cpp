// The program itself, headless, on a "main" built from the game's ad templates: a script presses the
// reward button once it shows, the advert plays to its end, and --dump-prefs tells what was paid.
// The networks are set through the environment, as a tester would set them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AdMenuAssets.h"

namespace {

struct ProgramRun {
    int code = -1;
    std::string out;
};

ProgramRun RunProgram(const std::string& env, const std::string& args) {
    std::string cmd = env + " " + std::string(OUTBREAK_BINARY) + " " + args + " 2>/dev/null";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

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
    ProgramRun r = RunProgram(env, "--headless --seconds 10 --assets " + menu.assets.string() +
                                       " --data-dir " + menu.data.string() + " --script " + menu.script() +
                                       " --log-file " + log + " --dump-prefs");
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
