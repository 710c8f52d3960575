// Recording a run and playing it back through the real program: the bot plays with frame times that
// vary, --record keeps its input; without the bot, the recording gives the same saved preferences and
// the same objects, and a recording that no longer fits the game is reported at its frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "App/OutbreakProcess.h"

namespace {

namespace fs = std::filesystem;

// Frame times of an uneven machine: 1/60 s, a slow frame, a hitch, a fast frame.
nlohmann::json VaryingFrames(size_t count) {
    const double pattern[] = {1.0 / 60, 1.0 / 30, 0.05, 0.011, 1.0 / 60, 0.021};
    nlohmann::json frames = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) frames.push_back(pattern[i % std::size(pattern)]);
    return frames;
}

void Write(const fs::path& file, const nlohmann::json& j) { std::ofstream(file) << j.dump(); }

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

struct ProgramResult {
    int code = -1;
    std::string out, err;
};

ProgramResult Outbreak(const std::string& name, const std::vector<std::string>& args) {
    OutbreakProcess p(name);
    ProgramResult r;
    if (!p.Start(args)) return r;
    r.code = p.Wait(std::chrono::seconds(600)).value_or(-1);
    r.out = p.out();
    r.err = p.err();
    return r;
}

struct Stage {
    const char* name;
    std::vector<std::string> args;  // the scene and the bot's mode
    size_t frames;                  // enough for the bot to win it at the frames' mean length
};

void PrintTo(const Stage& s, std::ostream* os) { *os << s.name; }

class ReplayOfAStage : public testing::TestWithParam<Stage> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("outbreak-replay-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    ProgramResult Record() {
        Write(dir / "frames.json",
              {{"frames", VaryingFrames(GetParam().frames)}, {"steps", nlohmann::json::array()}});
        std::vector<std::string> args = {"--headless",      "--autoplay",
                                         "--autoplay-days", "1",
                                         "--seed",          "7",
                                         "--script",        (dir / "frames.json").string(),
                                         "--record",        (dir / "recording.json").string(),
                                         "--dump-prefs",    "--dump-scene"};
        args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
        return Outbreak(std::string("record-") + GetParam().name, args);
    }
    ProgramResult Replayed(const fs::path& recording, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--seed",       "7",           "--script", recording.string(),
                                         "--dump-prefs", "--dump-scene"};
        args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return Outbreak(std::string("replay-") + GetParam().name, args);
    }
    fs::path dir;
};

TEST_P(ReplayOfAStage, GivesTheSamePrefsAndObjectsAndATamperedOneIsNamedAtItsFrame) {
    ProgramResult recorded = Record();
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    nlohmann::json recording = ReadJson(dir / "recording.json");
    ASSERT_TRUE(recording.is_object());
    // The bot won before the frames ran out, so the run ended by itself.
    ASSERT_LT(recording["frames"].size(), GetParam().frames);
    ASSERT_GT(recording["checks"].size(), 2u);

    ProgramResult replayed = Replayed(dir / "recording.json", {"--headless"});
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    EXPECT_EQ(replayed.err.find("diverges"), std::string::npos) << replayed.err;

    // From the middle on the player's hands leave the controls, the stick held the other way: the game
    // goes its own way from there.
    const long long from = (long long)recording["frames"].size() / 2;
    nlohmann::json steps = nlohmann::json::array();
    for (auto& step : recording["steps"])
        if (step["frame"].get<long long>() < from) steps.push_back(step);
    steps.push_back({{"at", 0}, {"frame", from}, {"stick", {-1, 0}}});
    recording["steps"] = steps;
    Write(dir / "tampered.json", recording);
    ProgramResult tampered = Replayed(dir / "tampered.json", {"--headless"});
    EXPECT_EQ(tampered.code, 3);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(tampered.err, m, std::regex("The replay diverges at frame (\\d+)")))
        << tampered.err;
    EXPECT_GE(std::stoll(m[1]), from);
    EXPECT_LT(std::stoll(m[1]), from + 60);
}

INSTANTIATE_TEST_SUITE_P(Stages, ReplayOfAStage,
                         testing::Values(Stage{"InfectionDay", {"--scene", "game0"}, 9000},
                                         Stage{"DefenceStage", {"--scene", "Defence"}, 15000}),
                         [](const testing::TestParamInfo<Stage>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// A recording made without a window plays the same in one: drawing changes nothing the game keeps.
TEST(ReplayInAWindow, AHeadlessRecordingGivesTheSameObjects) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display)) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
    const fs::path dir = fs::temp_directory_path() / ("outbreak-replay-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(dir / "frames.json", {{"frames", VaryingFrames(240)}, {"steps", nlohmann::json::array()}});
    ProgramResult recorded =
        Outbreak("record-window", {"--headless", "--autoplay", "--seed", "3", "--scene", "game1", "--script",
                                   (dir / "frames.json").string(), "--record",
                                   (dir / "recording.json").string(), "--dump-scene"});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    ProgramResult replayed = Outbreak("replay-window", {"--seed", "3", "--scene", "game1", "--script",
                                                        (dir / "recording.json").string(), "--dump-scene"});
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    fs::remove_all(dir);
}

}  // namespace
