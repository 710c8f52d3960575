// The window's size, place and fullscreen choice across runs of the real program, on an X server of
// the test's own: bare (no window manager: fullscreen requests go unanswered) and under openbox
// (frames, placement and its own answers). Screenshots show whether the picture fills the window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "App/OutbreakProcess.h"
#include "App/PngDiff.h"

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Server {
    const char* name;
    const char* windowManager;  // empty: none
};

void PrintTo(const Server& s, std::ostream* os) { *os << s.name; }

std::pair<int, int> SizeOf(const fs::path& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return {0, 0};
    std::pair<int, int> out{s->w, s->h};
    SDL_FreeSurface(s);
    return out;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

class WindowChoice : public testing::TestWithParam<Server> {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        if (*GetParam().windowManager && !OnPath(GetParam().windowManager))
            GTEST_SKIP() << GetParam().windowManager << " is not installed";
        dir = fs::temp_directory_path() /
              ("outbreak-window-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "fullscreen.json")
            << R"({"steps": [{"at": 0, "frame": 3, "window": "fullscreen"}]})";
        std::ofstream(dir / "twice.json")
            << R"({"steps": [{"at": 0, "frame": 3, "window": "fullscreen"}, {"at": 0, "frame": 6, "window": "windowed"}]})";
    }
    void TearDown() override { fs::remove_all(dir); }

    // One line per run of the game: its arguments after the data folder's name (a folder of dir).
    int RunAll(const std::vector<std::pair<std::string, std::string>>& runs) {
        std::ofstream script(dir / "runs.sh");
        script << "set -e\n";
        for (const auto& [data, args] : runs)
            script << OUTBREAK_BINARY << " --scene gallery --seed 1 --data-dir " << (dir / data).string()
                   << " " << args << " >>" << (dir / "out.txt").string() << " 2>&1\n";
        script.close();
        std::string inner = "bash " + (dir / "runs.sh").string();
        // The window manager runs the game once it is up, and leaves after it.
        if (*GetParam().windowManager)
            inner = std::string(GetParam().windowManager) + " --startup \"sh -c '" + inner + "; echo $? >" +
                    (dir / "rc").string() + "; openbox --exit'\"";
        else
            inner += "; echo $? >" + (dir / "rc").string();
        std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' sh -c \"" + Escape(inner) + "\" >" +
                          (dir / "server.txt").string() + " 2>&1";
        std::system(cmd.c_str());
        return std::atoi(OutbreakProcess::Read(dir / "rc").c_str());
    }
    static std::string Escape(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '"' || c == '\\' || c == '$') out += '\\';
            out += c;
        }
        return out;
    }
    std::string Output() const {
        return OutbreakProcess::Read(dir / "out.txt") + OutbreakProcess::Read(dir / "server.txt");
    }
    fs::path dir;
};

TEST_P(WindowChoice, TheSizeAndFullscreenChoiceSurviveARestartAndThePictureFillsTheScreen) {
    const std::string shot = " --at 0.5 --screenshot ";
    ASSERT_EQ(
        RunAll({
            {"chosen", "--frames 10 --window-size 640x360 --script " + (dir / "fullscreen.json").string()},
            {"chosen", shot + (dir / "restarted.png").string()},
            {"plain", "--window-size 1280x720" + shot + (dir / "plain.png").string()},
            {"toggled", "--window-size 640x360 --script " + (dir / "fullscreen.json").string() + shot +
                            (dir / "toggled.png").string()},
            {"small", "--window-size 640x360" + shot + (dir / "small.png").string()},
            {"twice", "--window-size 640x360 --script " + (dir / "twice.json").string() + shot +
                          (dir / "twice.png").string()},
        }),
        0)
        << Output();
    nlohmann::json kept = ReadJson(dir / "chosen" / "window.json");
    EXPECT_EQ(kept["fullscreen"], true) << kept;
    EXPECT_EQ(kept["width"], 640) << kept;
    EXPECT_EQ(kept["height"], 360) << kept;
    // Started again, the game is fullscreen: the screen's size, drawn whole.
    EXPECT_EQ(SizeOf(dir / "restarted.png"), std::make_pair(1280, 720));
    EXPECT_EQ(Differing(dir / "restarted.png", dir / "plain.png"), 0);
    // Switched while running, the same.
    EXPECT_EQ(Differing(dir / "toggled.png", dir / "plain.png"), 0);
    // A window run's log starts with what draws it.
    std::istringstream log(OutbreakProcess::Read(dir / "plain" / "logs" / "outbreak.log"));
    std::string first;
    std::getline(log, first);
    EXPECT_NE(first.find(" build), GL renderer "), std::string::npos) << first;
    // Switched there and back, the small window's own picture.
    EXPECT_EQ(SizeOf(dir / "twice.png"), std::make_pair(640, 360));
    EXPECT_EQ(Differing(dir / "twice.png", dir / "small.png"), 0);
}

TEST_P(WindowChoice, ToggledThereAndBackTheWindowIsKeptWhereAndAsItWas) {
    ASSERT_EQ(RunAll({
                  {"still", "--frames 20 --window-size 640x360"},
                  {"twice", "--frames 20 --window-size 640x360 --script " + (dir / "twice.json").string()},
                  {"twice", "--frames 20"},
              }),
              0)
        << Output();
    nlohmann::json still = ReadJson(dir / "still" / "window.json");
    nlohmann::json twice = ReadJson(dir / "twice" / "window.json");
    ASSERT_TRUE(still.is_object()) << Output();
    EXPECT_EQ(twice, still);
    EXPECT_EQ(still["fullscreen"], false);
}

INSTANTIATE_TEST_SUITE_P(Servers, WindowChoice,
                         testing::Values(Server{"BareX", ""}, Server{"Openbox", "openbox"}),
                         [](const testing::TestParamInfo<Server>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
