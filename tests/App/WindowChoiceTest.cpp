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
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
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
    // The runs share one X server of the test's own. The server picks a free display number itself
    // (-displayfd): xvfb-run -a, started by two tests at once, can give both the same server, and
    // one test's window manager then answers (or leaves under) the other's windows.
    int RunAll(const std::vector<std::pair<std::string, std::string>>& runs) {
        std::ofstream script(dir / "runs.sh");
        script << "set -e\n";
        for (const auto& [data, args] : runs)
            script << OUTBREAK_BINARY << " --scene gallery --seed 1 --data-dir " << (dir / data).string()
                   << " " << args << " >>" << (dir / "out.txt").string() << " 2>&1\n";
        script.close();
        const std::string d = dir.string();
        std::string runsThenCode = "bash " + d + "/runs.sh; echo $? >" + d + "/rc";
        // The window manager runs the game once it is up, and leaves after it.
        if (*GetParam().windowManager)
            runsThenCode = std::string(GetParam().windowManager) + " --startup \"sh -c '" + runsThenCode +
                           "; " + GetParam().windowManager + " --exit'\"";
        std::ofstream server(dir / "server.sh");
        server << "Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x24 3>" << d << "/display 2>>" << d
               << "/server.txt &\n"
               << "xserver=$!\n"
               << "waited=0\n"
               << "while [ ! -s " << d << "/display ]; do\n"
               << "  if ! kill -0 $xserver 2>/dev/null || [ $waited -ge 400 ]; then\n"
               << "    echo 'the X server did not start' >>" << d << "/server.txt; exit 1\n"
               << "  fi\n"
               << "  sleep 0.05; waited=$((waited + 1))\n"
               << "done\n"
               << "export DISPLAY=:$(cat " << d << "/display)\n"
               << runsThenCode << " >>" << d << "/server.txt 2>&1\n"
               << "kill $xserver; wait $xserver 2>/dev/null\n";
        server.close();
        std::system(("sh " + d + "/server.sh").c_str());
        // No exit code written: the runs never started (the server or the window manager did not come up).
        if (!fs::exists(dir / "rc")) return -1;
        return std::atoi(OutbreakProcess::Read(dir / "rc").c_str());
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
    EXPECT_EQ(kept["fullscreen"], true) << kept << Output();
    EXPECT_EQ(kept["width"], 640) << kept;
    EXPECT_EQ(kept["height"], 360) << kept;
    // Started again, the game is fullscreen: the screen's size, drawn whole.
    EXPECT_EQ(SizeOf(dir / "restarted.png"), std::make_pair(1280, 720)) << Output();
    EXPECT_EQ(Differing(dir / "restarted.png", dir / "plain.png"), 0) << Output();
    // Switched while running, the same.
    EXPECT_EQ(Differing(dir / "toggled.png", dir / "plain.png"), 0) << Output();
    // A window run's log starts with what draws it.
    std::istringstream log(OutbreakProcess::Read(dir / "plain" / "logs" / "outbreak.log"));
    std::string first;
    std::getline(log, first);
    EXPECT_NE(first.find(" build), GL renderer "), std::string::npos) << first;
    // Switched there and back, the small window's own picture.
    EXPECT_EQ(SizeOf(dir / "twice.png"), std::make_pair(640, 360)) << Output();
    EXPECT_EQ(Differing(dir / "twice.png", dir / "small.png"), 0) << Output();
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
    EXPECT_EQ(twice, still) << Output();
    EXPECT_EQ(still["fullscreen"], false);
}

INSTANTIATE_TEST_SUITE_P(Servers, WindowChoice,
                         testing::Values(Server{"BareX", ""}, Server{"Openbox", "openbox"}),
                         [](const testing::TestParamInfo<Server>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
