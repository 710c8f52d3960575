// The inspector in the real program, over a level: shown with --inspector, opened by F1 with --dev,
// and nothing at all for a player's F1.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "App/OutbreakProcess.h"

namespace {

namespace fs = std::filesystem;

// Pixels that differ between two PNGs of the same size; -1 when they cannot be compared.
long long Differing(const fs::path& a, const fs::path& b) {
    SDL_Surface* x = IMG_Load(a.c_str());
    SDL_Surface* y = IMG_Load(b.c_str());
    long long out = -1;
    if (x && y && x->w == y->w && x->h == y->h) {
        SDL_Surface* cx = SDL_ConvertSurfaceFormat(x, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* cy = SDL_ConvertSurfaceFormat(y, SDL_PIXELFORMAT_RGBA32, 0);
        out = 0;
        for (int row = 0; row < cx->h; ++row) {
            const auto* p = static_cast<const uint8_t*>(cx->pixels) + row * cx->pitch;
            const auto* q = static_cast<const uint8_t*>(cy->pixels) + row * cy->pitch;
            for (int i = 0; i < cx->w * 4; i += 4)
                if (std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) + std::abs(p[i + 2] - q[i + 2]) > 6)
                    ++out;
        }
        SDL_FreeSurface(cx);
        SDL_FreeSurface(cy);
    }
    if (x) SDL_FreeSurface(x);
    if (y) SDL_FreeSurface(y);
    return out;
}

class InspectorOverALevel : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
        dir = fs::temp_directory_path() / ("outbreak-inspector-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "f1.json") << R"({"steps": [{"at": 0.2, "key": "F1"}]})";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Shot(const std::string& name, std::vector<std::string> extra) {
        OutbreakProcess p("inspector-" + name);
        std::vector<std::string> args = {
            "--scene", "game0", "--seed",       "4",
            "--at",    "0.5",   "--screenshot", (dir / (name + ".png")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_TRUE(p.Start(args));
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
    EXPECT_GT(Differing(dev, plain), 1280 * 720 / 5);
    EXPECT_EQ(Differing(hidden, plain), 0);
}

}  // namespace
