// Runs the program on the gallery scene in a window (the display of the test run, or one Xvfb makes)
// and reads its screenshot: planted colours where they were planted, Chinese and English glyphs
// where the title's labels stand, and the sky where a hidden renderer would have drawn.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "App/GalleryScene.h"

namespace fs = std::filesystem;

namespace {

bool Found(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Shot {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> image{nullptr, SDL_FreeSurface};
    int code = -1;
    std::string log;
};

// The program's exit code and its screenshot (as RGB24) of `scene`, or why there is none.
Shot Screenshot(const std::string& extra, const fs::path& png, const fs::path& dir,
                const std::string& scene = "gallery") {
    Shot s;
    // The program's own exit code goes to a file: xvfb-run's may also report its own clean-up.
    const fs::path codeFile = dir / "code.txt";
    fs::remove(codeFile);
    const std::string run = std::string(OUTBREAK_BINARY) + " --scene " + scene + " --data-dir " +
                            (dir / "data").string() + " --screenshot " + png.string() + " " + extra + " >" +
                            (dir / "log.txt").string() + " 2>&1; echo $? >" + codeFile.string();
    const char* display = std::getenv("DISPLAY");
    const std::string command = display && *display
                                    ? "sh -c '" + run + "'"
                                    : "xvfb-run -a -s \"-screen 0 1280x720x24\" sh -c '" + run + "'";
    [[maybe_unused]] int status = std::system(command.c_str());
    std::ifstream code(codeFile);
    if (!(code >> s.code)) s.code = -1;
    std::ifstream in(dir / "log.txt");
    s.log.assign(std::istreambuf_iterator<char>(in), {});
    if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
        s.image.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0));
        SDL_FreeSurface(raw);
    }
    return s;
}

struct RGB {
    int r, g, b;
};

RGB At(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s.pixels) + size_t(y) * s.pitch + size_t(x) * 3;
    return {p[0], p[1], p[2]};
}

int Distance(RGB a, RGB b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Share of the rectangle's pixels within `tolerance` of the colour.
double Share(const SDL_Surface& s, Gallery::PixelRect r, RGB c, int tolerance) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += Distance(At(s, x, y), c) <= tolerance;
    return double(n) / double(r.w * r.h);
}

class GalleryRender : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display) && !Found("xvfb-run")) return;
        dir_ = fs::temp_directory_path() / ("outbreak-render-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        shot_ = new Shot(Screenshot("--at 1", dir_ / "gallery.png", dir_));
    }
    static void TearDownTestSuite() {
        delete shot_;
        shot_ = nullptr;
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!shot_) GTEST_SKIP() << "no display and no Xvfb (install xvfb): the render test is skipped";
        ASSERT_EQ(shot_->code, 0) << shot_->log;
        ASSERT_TRUE(shot_->image) << "no screenshot: " << shot_->log;
        ASSERT_EQ(shot_->image->w, 1280);
        ASSERT_EQ(shot_->image->h, 720);
    }
    const SDL_Surface& image() const { return *shot_->image; }
    static inline Shot* shot_ = nullptr;
    static inline fs::path dir_;
};

TEST_F(GalleryRender, PlantedColoursAreWhereTheyWerePlanted) {
    struct Case {
        const char* what;
        Gallery::PixelRect rect;
        RGB colour;
    };
    const Case cases[] = {
        {"red swatch", Gallery::kSwatchRed, {255, 0, 0}},
        {"green swatch", Gallery::kSwatchGreen, {0, 255, 0}},
        {"blue swatch", Gallery::kSwatchBlue, {0, 0, 255}},
        {"unlit red sign in the 3D scene", Gallery::kStopSign, {255, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_GT(Share(image(), c.rect, c.colour, 12), 0.95) << c.what;
}

TEST_F(GalleryRender, AHiddenRendererLeavesTheSkyShowing) {
    const RGB sky{135, 184, 219};  // the camera's background colour
    EXPECT_GT(Share(image(), Gallery::kHiddenBox, sky, 24), 0.9);
    EXPECT_EQ(Share(image(), Gallery::kHiddenBox, {255, 0, 255}, 120), 0.0);
}

TEST_F(GalleryRender, ChineseAndEnglishLabelsPutGlyphsWhereTheyStand) {
    const RGB panel = At(image(), Gallery::kTitleBlank.x + 2, Gallery::kTitleBlank.y + 2);
    EXPECT_GT(Share(image(), Gallery::kTitleBlank, panel, 6), 0.99) << "the panel right of the text is blank";
    // Glyph pixels stand out from the panel; both labels have a good share of them.
    for (auto rect : {Gallery::kChineseLabel, Gallery::kEnglishLabel}) {
        double ink = 1.0 - Share(image(), rect, panel, 60);
        EXPECT_GT(ink, 0.08) << rect.x;
        EXPECT_LT(ink, 0.6) << rect.x;
    }
}

// A scene of nothing but plain materials (one program for every batch): a tall box in the sun over
// a plane, seen from straight above with the sun behind the camera's top edge, so the box's shadow
// falls towards the top of the screen.
// Seen from 20 m straight above, lit from 50° up: a grey ground and a blue tower 4 m tall at its
// centre, 31 pixels to the metre on the ground; `more` adds objects.
std::string TowerScene(const std::string& more = "") {
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "shadowStrength": 0.6}]},
      {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "material": {"color": "#c0c0c0"}}]},
      {"name": "Tower", "position": [0, 2, 0], "scale": [1, 4, 1],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#4060c0"}}]})" +
           more + "]}";
}

TEST(ShadowRender, ACastersShadowDarkensTheGroundBesideIt) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !Found("xvfb-run")) GTEST_SKIP() << "no display and no Xvfb (install xvfb)";
    fs::path dir = fs::temp_directory_path() / ("outbreak-shadow-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets" / "Scenes");
    std::ofstream(dir / "assets" / "Scenes" / "shadow.json") << TowerScene();
    Shot s =
        Screenshot("--assets " + (dir / "assets").string() + " --at 0.3", dir / "shadow.png", dir, "shadow");
    ASSERT_EQ(s.code, 0) << s.log;
    ASSERT_TRUE(s.image) << s.log;
    // 31 pixels to the metre on the ground: the shadow reaches 3.3 m up the screen from the tower's
    // foot; the same spot 4 m to the side is in the sun.
    auto brightness = [&](int x, int y) {
        RGB c = At(*s.image, x, y);
        return c.r + c.g + c.b;
    };
    const int shadowed = brightness(640, 282), sunlit = brightness(764, 282);
    EXPECT_LT(shadowed, sunlit * 0.8) << shadowed << " in the shadow, " << sunlit << " in the sun";
    fs::remove_all(dir);
}

// Small shapes take their shadow per vertex: a crate in the tower's shadow is darker than its twin in
// the sun.
TEST(ShadowRender, ASmallShapeInAShadowIsDarkened) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !Found("xvfb-run")) GTEST_SKIP() << "no display and no Xvfb (install xvfb)";
    fs::path dir = fs::temp_directory_path() / ("outbreak-small-shadow-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets" / "Scenes");
    std::ofstream(dir / "assets" / "Scenes" / "small.json") << TowerScene(R"(,
      {"name": "Shaded", "position": [0, 0.15, 2.2], "scale": [0.3, 0.3, 0.3],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#e06040"}}]},
      {"name": "Sunlit", "position": [4, 0.15, 2.2], "scale": [0.3, 0.3, 0.3],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#e06040"}}]})");
    Shot s =
        Screenshot("--assets " + (dir / "assets").string() + " --at 0.3", dir / "small.png", dir, "small");
    fs::remove_all(dir);
    ASSERT_EQ(s.code, 0) << s.log;
    ASSERT_TRUE(s.image) << s.log;
    // The crates' tops, 2.2 m up the screen at 31 pixels to the metre.
    const RGB shaded = At(*s.image, 640, 292), sunlit = At(*s.image, 764, 292);
    ASSERT_GT(sunlit.r, sunlit.b + 40) << "the sunlit crate is not where it was put";
    ASSERT_GT(shaded.r, shaded.b + 20) << "the shaded crate is not where it was put";
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (sunlit.r + sunlit.g + sunlit.b) * 0.8);
}

struct FlatCaster {
    const char* name;
    bool castShadows;
};

void PrintTo(const FlatCaster& c, std::ostream* os) { *os << c.name; }

// A slab as thin as a road (its top 1 cm above y = 0) held 2 m over a plane: it shadows the plane
// exactly when its castShadows says so, however flat it is. Seen and lit as above: the shadow falls
// 1.7 m up the screen from the slab.
class FlatShadowRender : public testing::TestWithParam<FlatCaster> {};

TEST_P(FlatShadowRender, AFlatSlabCastsExactlyWhenItsFlagSaysSo) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !Found("xvfb-run")) GTEST_SKIP() << "no display and no Xvfb (install xvfb)";
    fs::path dir = fs::temp_directory_path() / ("outbreak-flat-shadow-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets" / "Scenes");
    const std::string slab =
        R"({"name": "Slab", "scale": [2, 0.02, 2], "components": [{"type": "MeshRenderer",
       "mesh": "box", "material": {"color": "#4060c0"}, "castShadows": )" +
        std::string(GetParam().castShadows ? "true" : "false") + "}]}";
    std::ofstream(dir / "assets" / "Scenes" / "flat.json") << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "shadowStrength": 0.6}]},
      {"name": "Floor", "position": [0, -2, 0], "scale": [3, 1, 3],
       "components": [{"type": "MeshRenderer", "mesh": "plane", "material": {"color": "#c0c0c0"}}]},
      )" << slab << "]}";
    Shot s = Screenshot("--assets " + (dir / "assets").string() + " --at 0.3", dir / "flat.png", dir, "flat");
    fs::remove_all(dir);
    ASSERT_EQ(s.code, 0) << s.log;
    ASSERT_TRUE(s.image) << s.log;
    // 28 pixels to the metre on the floor: 1.9 m up the screen from the slab's centre lies in its shadow
    // (and in view past its edge); 3.5 m to the side of that is in the sun either way.
    auto brightness = [&](int x, int y) {
        RGB c = At(*s.image, x, y);
        return c.r + c.g + c.b;
    };
    const int behind = brightness(640, 306), sunlit = brightness(739, 306);
    if (GetParam().castShadows)
        EXPECT_LT(behind, sunlit * 0.8) << behind << " behind the slab, " << sunlit << " in the sun";
    else
        EXPECT_GT(behind, sunlit * 0.95) << behind << " behind the slab, " << sunlit << " in the sun";
}

INSTANTIATE_TEST_SUITE_P(Flags, FlatShadowRender,
                         testing::Values(FlatCaster{"Casting", true}, FlatCaster{"NotCasting", false}),
                         [](const testing::TestParamInfo<FlatCaster>& i) {
                             return std::string(i.param.name);
                         });

TEST(GalleryRenderCommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !Found("xvfb-run")) GTEST_SKIP() << "no display and no Xvfb (install xvfb)";
    fs::path dir = fs::temp_directory_path() / ("outbreak-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Shot s = Screenshot("--at 0.1", dir / "missing-folder" / "x.png", dir);
    EXPECT_EQ(s.code, 1) << s.log;
    EXPECT_NE(s.log.find("x.png"), std::string::npos) << s.log;
    fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(GalleryRenderCommandLine, AHeadlessRunRefusesToTakeAScreenshot) {
    fs::path dir = fs::temp_directory_path() / ("outbreak-headless-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string command = std::string(OUTBREAK_BINARY) + " --headless --frames 2 --data-dir " +
                          (dir / "data").string() + " --screenshot " + (dir / "x.png").string() +
                          " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    fs::remove_all(dir);
}

TEST(GalleryRenderCommandLine, F3ShowsTheFrameStatistics) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) && !Found("xvfb-run")) GTEST_SKIP() << "no display and no Xvfb (install xvfb)";
    fs::path dir = fs::temp_directory_path() / ("outbreak-stats-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "f3.json") << R"({"steps": [{"at": 0.1, "key": "F3"}]})";
    Shot with = Screenshot("--at 0.6 --script " + (dir / "f3.json").string(), dir / "with.png", dir);
    ASSERT_EQ(with.code, 0) << with.log;
    ASSERT_TRUE(with.image);
    // The overlay's pale green text in the lower right corner, clear of the scenes' counters at the top;
    // the gallery has none of that colour there. Six lines, the render scale's the widest: they cover
    // about 2 % of the corner, a little more or less with the figures' digits, so half of that is asked.
    const Gallery::PixelRect corner{1280 - 334, 720 - 164, 320, 150};
    EXPECT_GT(Share(*with.image, corner, {230, 255, 230}, 30), 0.01);
    Shot without = Screenshot("--at 0.6", dir / "without.png", dir);
    ASSERT_TRUE(without.image);
    EXPECT_LT(Share(*without.image, corner, {230, 255, 230}, 30), 0.005);
    fs::remove_all(dir);
}

}  // namespace
