// The follow camera's see-through, drawn by the program under a display (Xvfb in `make test`): a
// character standing behind a tall building shows through it in the screenshot, and the same scene
// without the see-through shows only the building there.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

bool CanDraw() {
    const char* display = std::getenv("DISPLAY");
    return (display && *display) || std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The screenshot (RGB24) of the scene "behind" as the program draws it at 0.5 s, or null.
Surface Draw(const fs::path& dir, bool seeThrough) {
    fs::create_directories(dir / "assets" / "Scenes");
    // The camera keeps the offset it starts with: 13.5 up and 8 behind the player, looking down at
    // 58°, as in the levels. The building stands between them, unlit in one flat colour.
    const std::string helper = seeThrough ? R"(, {"type": "CameraSeeThrough"})" : "";
    std::ofstream(dir / "assets" / "Scenes" / "behind.json") << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 13.5, -8], "rotation": [58, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 45, "backgroundColor": "#87b8db"},
                      {"type": "GameCamera", "Target": "/Player", "SmoothTime": 0})" +
                                                                    helper + R"(]},
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
      {"name": "Ground", "scale": [6, 1, 6],
       "components": [{"type": "MeshRenderer", "mesh": "plane", "material": {"color": "#9a9a9a"}}]},
      {"name": "Player", "position": [0, 0, 0], "children": [
        {"name": "Body", "position": [0, 1, 0], "scale": [1.2, 2, 1.2],
         "components": [{"type": "MeshRenderer", "mesh": "capsule",
                         "material": {"color": "#ffe600", "unlit": true}}]}]},
      {"name": "Level", "children": [
        {"name": "Building", "position": [0, 0, -3.5], "children": [
          {"name": "Walls", "position": [0, 4.5, 0], "scale": [7, 9, 2],
           "components": [{"type": "MeshRenderer", "mesh": "box",
                           "material": {"color": "#1030c0", "unlit": true}}]}]}]}]})";
    const fs::path png = dir / (seeThrough ? "with.png" : "without.png");
    const std::string run = std::string(OUTBREAK_BINARY) + " --assets " + (dir / "assets").string() +
                            " --scene behind --data-dir " + (dir / "data").string() + " --screenshot " +
                            png.string() + " --at 0.5 >" + (dir / "log.txt").string() + " 2>&1";
    const char* display = std::getenv("DISPLAY");
    const std::string command = display && *display
                                    ? "sh -c '" + run + "'"
                                    : "xvfb-run -a -s \"-screen 0 1280x720x24\" sh -c '" + run + "'";
    [[maybe_unused]] int status = std::system(command.c_str());
    Surface out(nullptr, SDL_FreeSurface);
    if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
        out.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0));
        SDL_FreeSurface(raw);
    }
    return out;
}

// Share of the pixels of the rectangle within a small distance of the colour.
double Share(const SDL_Surface& s, int x0, int y0, int w, int h, int r, int g, int b) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const auto* p = static_cast<const uint8_t*>(s.pixels) + size_t(y) * s.pitch + size_t(x) * 3;
            n += std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) <= 40;
        }
    return double(n) / double(w * h);
}

TEST(CameraSeeThroughRender, ACharacterBehindABuildingShowsThroughIt) {
    if (!CanDraw()) GTEST_SKIP() << "no display and no Xvfb (install xvfb)";
    const fs::path dir = fs::temp_directory_path() / ("outbreak-seethrough-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Surface without = Draw(dir, false);
    Surface with = Draw(dir, true);
    std::ifstream log(dir / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    ASSERT_TRUE(without && with) << text;
    // The player's body stands just below the middle of the screen.
    const int x = 610, y = 330, w = 60, h = 90;
    EXPECT_GT(Share(*without, x, y, w, h, 0x10, 0x30, 0xc0), 0.9) << "the building hides the player";
    EXPECT_LT(Share(*without, x, y, w, h, 0xff, 0xe6, 0x00), 0.01);
    EXPECT_LT(Share(*with, x, y, w, h, 0x10, 0x30, 0xc0), 0.1) << "the building is see-through";
    // Seen through the building the yellow body is tinted by its blue, but it reads as yellow.
    int yellowish = 0;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const auto* p =
                static_cast<const uint8_t*>(with->pixels) + size_t(py) * with->pitch + size_t(px) * 3;
            yellowish += p[0] > 150 && p[1] > 130 && p[2] < 120;
        }
    EXPECT_GT(double(yellowish) / (w * h), 0.5) << "the player shows through";
    fs::remove_all(dir);
}

}  // namespace
