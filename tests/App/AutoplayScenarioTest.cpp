// The bot on the real level scenes, through the program itself: fresh data folder, headless frames of
// 1/60 s, a fixed seed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "App/CommandLine.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code = -1;
    nlohmann::json prefs;
    std::string log;
};

// seeds: saved values as an earlier session would have left them in the data folder.
ProgramRun Outbreak(const std::string& name, const std::string& args,
                    const std::vector<std::pair<std::string, int>>& seeds = {}) {
    fs::path dir = fs::temp_directory_path() / ("outbreak-autoplay-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    if (!seeds.empty()) {
        fs::create_directories(dir);
        if (PlayerPrefs::Open(dir / "prefs.sqlite3"))
            for (const auto& [key, value] : seeds) PlayerPrefs::SetInt(key, value);
        PlayerPrefs::Close();
        PlayerPrefs::UseMemory();
    }
    fs::path log = dir.string() + ".log";
    std::string cmd = std::string(OUTBREAK_BINARY) + " --headless --autoplay --dump-prefs --data-dir " +
                      dir.string() + " --log-file " + log.string() + " " + args + " 2>/dev/null";
    ProgramRun r;
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (auto brace = out.rfind("\n{"); brace != std::string::npos)
        r.prefs = nlohmann::json::parse(out.substr(brace + 1));
    else if (!out.empty() && out[0] == '{')
        r.prefs = nlohmann::json::parse(out);
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    r.log = ss.str();
    fs::remove_all(dir);
    fs::remove(log);
    return r;
}

std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("[error]") != std::string::npos) out.push_back(line);
    return out;
}

// The scenes the log says were loaded, in order.
std::vector<std::string> LoadedScenes(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    const std::string mark = "Loaded scene ";
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find(mark); at != std::string::npos) out.push_back(line.substr(at + mark.size()));
    return out;
}

TEST(AutoplayOptions, DaysNeedTheBotAndAPositiveCount) {
    ParseResult r = ParseCommandLine({"--autoplay", "--autoplay-days", "2"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.autoplayDays, 2);
    EXPECT_FALSE(ParseCommandLine({"--autoplay-days", "0"}).error.empty());
    EXPECT_FALSE(ParseCommandLine({"--autoplay-days", "two"}).error.empty());
    EXPECT_FALSE(ParseCommandLine({}).options.autoplay);
    EXPECT_TRUE(ParseCommandLine({"--autoplay", "--autoplay-mode", "rescue"}).options.autoplayRescue);
    EXPECT_FALSE(ParseCommandLine({"--autoplay-mode=infection"}).options.autoplayRescue);
    EXPECT_FALSE(ParseCommandLine({"--autoplay-mode", "train"}).error.empty());
}

TEST(AutoplayScenario, AFreshPlayerWinsTheFirstDayOfDowntownWithinThreeMinutes) {
    // the program ends when the day-won panel shows, so "day" is read right after the first win
    ProgramRun r = Outbreak("win", "--scene game0 --seed 7 --seconds 180 --autoplay-days 1");
    ASSERT_EQ(r.code, 0);
    ASSERT_TRUE(r.prefs.is_object()) << r.log;
    EXPECT_EQ(r.prefs.value("day", 0), 2) << "not won within 180 s of game time";
    EXPECT_EQ(r.prefs.value("life", 0), 0) << "health is bought in the menu, never written by a level";
    EXPECT_TRUE(ErrorLines(r.log).empty()) << ErrorLines(r.log).front();
}

class AutoplaySoak : public testing::TestWithParam<std::string> {};

TEST_P(AutoplaySoak, AMinuteOfPlayLeavesNoErrorLine) {
    ProgramRun r = Outbreak(GetParam(), "--scene " + GetParam() + " --seed 11 --seconds 60");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.log.find("Loaded scene " + GetParam()), std::string::npos);
    std::vector<std::string> errors = ErrorLines(r.log);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
    EXPECT_GE(r.prefs.value("day", 0), 1);
}

// The clips a run played, from the audio layer's line at the first play of each.
std::set<std::string> PlayedSounds(const std::string& log) {
    std::set<std::string> out;
    std::istringstream in(log);
    const std::string mark = "audio: first play of ";
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find(mark); at != std::string::npos) out.insert(line.substr(at + mark.size()));
    return out;
}

struct SoundRun {
    const char* name;
    const char* args;
    std::vector<std::pair<std::string, int>> seeds;
    std::vector<std::string> sounds;  // each must play at least once
};

void PrintTo(const SoundRun& r, std::ostream* os) { *os << r.name; }

class AutoplaySounds : public testing::TestWithParam<SoundRun> {};

TEST_P(AutoplaySounds, ADayOfPlayPlaysEachOfItsSounds) {
    const SoundRun& c = GetParam();
    ProgramRun r = Outbreak(std::string("sounds-") + c.name, c.args, c.seeds);
    ASSERT_EQ(r.code, 0);
    const std::set<std::string> played = PlayedSounds(r.log);
    for (const std::string& s : c.sounds) EXPECT_TRUE(played.contains(s)) << s << " never played";
    EXPECT_TRUE(ErrorLines(r.log).empty()) << ErrorLines(r.log).front();
}

INSTANTIATE_TEST_SUITE_P(
    Days, AutoplaySounds,
    testing::Values(
        // from the menu into the first day: the menu's music and buttons, the level's bed and the bites
        SoundRun{"first_day_from_the_menu",
                 "--seed 7 --seconds 240 --autoplay-days 1",
                 {},
                 {"Sounds/menu_music", "Sounds/confirm", "sounds/Corpse_atk", "sounds/bite", "sounds/convert",
                  "sounds/coin", "sounds/day_won"}},
        // a day with police downtown, won
        SoundRun{"police_day_won",
                 "--scene game0 --seed 7 --seconds 240 --autoplay-days 1",
                 {{"day", 4}},
                 {"sounds/ambience_downtown", "sounds/shot", "sounds/hit", "sounds/bite", "sounds/convert",
                  "sounds/coin", "sounds/day_won"}},
        // little health against many police: lost, and the bot takes the game-over panel's button (a seed
        // whose day is lost with the crowd steered every update as well as with far people steering less)
        SoundRun{"police_day_lost",
                 "--scene game0 --seed 2 --seconds 60",
                 {{"day", 6}, {"life", 20}},
                 {"sounds/shot", "sounds/hit", "sounds/game_over", "Sounds/click"}}),
    [](const testing::TestParamInfo<SoundRun>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Levels, AutoplaySoak, testing::Values("game0", "game1", "game2", "game3"),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// A copy of the assets whose player zombie bites nothing: its bite trigger hangs high above the
// ground. Day 1 of Downtown has no police, so that day can neither be won nor lost.
TEST(AutoplayScenario, ADayInWhichNobodyCanBeBittenIsRestartedFromThePausePanel) {
    const fs::path assets = fs::temp_directory_path() / ("outbreak-toothless-" + std::to_string(getpid()));
    fs::remove_all(assets);
    fs::copy(OUTBREAK_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    const fs::path scene = assets / "Scenes" / "game0.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(scene), nullptr, true, true);
    bool lifted = false;
    for (auto& object : level["objects"])
        if (object.value("name", "") == "Player")
            for (auto& component : object["components"])
                if (component.value("type", "") == "CapsuleCollider" && component.value("isTrigger", false)) {
                    component["center"] = {0, 50, 0};
                    lifted = true;
                }
    ASSERT_TRUE(lifted) << "no bite trigger on the player of game0";
    std::ofstream(scene) << level.dump(1);

    ProgramRun r =
        Outbreak("toothless", "--assets " + assets.string() + " --scene game0 --seed 7 --seconds 200");
    fs::remove_all(assets);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_NE(r.log.find("autoplay: nobody bitten for 90 s; restarting the day"), std::string::npos) << r.log;
    std::vector<std::string> scenes = LoadedScenes(r.log);
    EXPECT_GE(scenes.size(), 2u) << "the day was not restarted";
    for (const std::string& name : scenes) EXPECT_EQ(name, "game0");
    EXPECT_EQ(r.prefs.value("day", 0), 1);
    EXPECT_TRUE(ErrorLines(r.log).empty()) << ErrorLines(r.log).front();
}

}  // namespace

namespace {

TEST(AutoplayCampaign, AFreshSquadWinsTheFirstDefenceStageWithinFiveMinutes) {
    // the program ends when the bot presses continue on the win panel: the level is raised by then
    ProgramRun r = Outbreak("defence", "--scene Defence --seed 7 --seconds 300 --autoplay-days 1");
    ASSERT_EQ(r.code, 0);
    ASSERT_TRUE(r.prefs.is_object()) << r.log;
    EXPECT_EQ(r.prefs.value("level", 0), 2) << "not won within 300 s of game time";
    EXPECT_GT(r.prefs.value("coin", 0), 0);
    EXPECT_TRUE(ErrorLines(r.log).empty()) << ErrorLines(r.log).front();
}

TEST(AutoplayCampaign, TwoMinutesOfDefenceLeaveNoErrorLine) {
    ProgramRun r = Outbreak("defence-soak", "--scene Defence --seed 11 --seconds 120");
    ASSERT_EQ(r.code, 0);
    std::vector<std::string> errors = ErrorLines(r.log);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

TEST(AutoplayCampaign, FromTheMenuTheBotRunsTheTrainThenTheDefenceAndIsBackOnTheTrainALevelHigher) {
    ProgramRun r = Outbreak("rescue", "--autoplay-mode rescue --seed 7 --seconds 600 --autoplay-days 2");
    ASSERT_EQ(r.code, 0);
    ASSERT_TRUE(r.prefs.is_object()) << r.log;
    EXPECT_EQ(r.prefs.value("level", 0), 2);
    EXPECT_EQ(r.prefs.value("game_tips", 0), 1);
    std::vector<std::string> scenes = LoadedScenes(r.log);
    EXPECT_EQ(scenes, (std::vector<std::string>{"main", "Train", "Defence", "Train"}));
    std::vector<std::string> errors = ErrorLines(r.log);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
}

}  // namespace
