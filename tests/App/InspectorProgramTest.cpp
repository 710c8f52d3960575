// The inspector in the real program, over a level: shown with --inspector, opened by F1 with --dev,
// and nothing at all for a player's F1.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "App/OutbreakProcess.h"
#include "App/PngDiff.h"

namespace {

namespace fs = std::filesystem;

class InspectorOverALevel : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
        dir = fs::temp_directory_path() / ("outbreak-inspector-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The key press at 0.2 comes before the picture at 0.5, so the screenshot shows its
        // effect.
        std::ofstream(dir / "f1.json") << R"({"steps": [{"at": 0.2, "key": "F1"}]})";
    }
    // Also runs when SetUp skipped; dir is then empty and there is nothing to remove.
    void TearDown() override { fs::remove_all(dir); }

    // Scene, seed and time are the same for each picture, so only the extra arguments can make
    // them differ. The PNG goes into dir because the process's own folder disappears when this
    // returns.
    fs::path Shot(const std::string& name, std::vector<std::string> extra) {
        OutbreakProcess p("inspector-" + name);
        std::vector<std::string> args = {
            "--scene", "game0", "--seed",       "4",
            "--at",    "0.5",   "--screenshot", (dir / (name + ".png")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_TRUE(p.Start(args));
        // A timeout yields an empty optional, which is unequal to 0 and fails here too.
        EXPECT_EQ(p.Wait(std::chrono::seconds(120)), 0) << p.err();
        return dir / (name + ".png");
    }
    fs::path dir;
};

TEST_F(InspectorOverALevel, ShownWithItsOptionOpenedByF1InDevelopmentAndNeverForAPlayer) {
    const fs::path plain = Shot("plain", {});
    const fs::path player = Shot("player-f1", {"--script", (dir / "f1.json").string()});
    const fs::path shown = Shot("inspector", {"--inspector"});
    const fs::path dev = Shot("dev-f1", {"--dev", "--script", (dir / "f1.json").string()});
    const fs::path hidden = Shot("inspector-f1", {"--inspector", "--script", (dir / "f1.json").string()});
    EXPECT_EQ(Differing(player, plain), 0);
    // The inspector's windows cover a good part of the screen.
    EXPECT_GT(Differing(shown, plain), 1280 * 720 / 5);
    // The threshold is 921600 / 5 = 184320 pixels. An unreadable picture gives -1, which fails
    // this check and the equality checks alike.
    EXPECT_GT(Differing(dev, plain), 1280 * 720 / 5);
    // Here the inspector starts open, so F1 closes it, even without --dev.
    EXPECT_EQ(Differing(hidden, plain), 0);
}

}  // namespace
