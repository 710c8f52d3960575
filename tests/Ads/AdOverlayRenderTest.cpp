// The advert as a player sees it: the program in a window (a display is needed; `make test` borrows
// a virtual one), on the stand-in menu built from the game's ad templates, photographed before and
// after the reward button is pressed.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AdMenuAssets.h"

namespace {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& path) : surface_(IMG_Load(path.c_str())) {
        if (surface_) converted_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    ~Picture() {
        if (converted_) SDL_FreeSurface(converted_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return converted_ != nullptr; }
    int width() const { return converted_->w; }
    // x, y from the top left.
    Rgb At(int x, int y) const {
        auto* p = static_cast<const Uint8*>(converted_->pixels) + y * converted_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_;
    SDL_Surface* converted_ = nullptr;
};

int Shoot(const AdMenuAssets& menu, const std::string& png, double at, bool click) {
    std::string cmd = "XDG_CONFIG_HOME=" + (menu.root / "config").string() + " OUTBREAK_AD_LOAD_DELAY=0.5 " +
                      OUTBREAK_BINARY + " --assets " + menu.assets.string() + " --data-dir " +
                      menu.data.string() + " --screenshot " + png + " --at " + std::to_string(at) +
                      " --seconds " + std::to_string(at + 1) +
                      (click ? " --script " + menu.script() : std::string()) + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(AdOverlayRender, TheRewardButtonAndThenTheAdvertOverEverything) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    AdMenuAssets menu("ad-render");
    const std::string button = (menu.root / "button.png").string(),
                      advert = (menu.root / "advert.png").string();
    // The pictures are what counts here; the exit codes are checked by the headless scenario (a windowed
    // run under the leak checker also reports the system's display libraries).
    const int shotButton = Shoot(menu, button, 3.3, false);
    const int shotAdvert = Shoot(menu, advert, 5.0, true);

    Picture before(button);
    ASSERT_TRUE(before.ok()) << IMG_GetError() << " (exit status " << shotButton << ")";
    ASSERT_EQ(before.width(), 1280);
    Rgb body = before.At(1110, 118);  // the button's lower half, under its label
    EXPECT_GT(body.g, body.r + 60) << "a green button";
    EXPECT_GT(body.g, body.b + 40);
    Rgb coin = before.At(1000, 80);
    EXPECT_GT(coin.r, 200) << "the coin icon";
    EXPECT_GT(coin.g, 120);
    EXPECT_LT(coin.b, 90);

    Picture after(advert);
    ASSERT_TRUE(after.ok()) << IMG_GetError() << " (exit status " << shotAdvert << ")";
    Rgb backdrop = after.At(640, 40);  // the menu's blue background is gone under the first house advert
    EXPECT_GT(backdrop.g, backdrop.b) << "the Infection advert's green";
    EXPECT_GT(backdrop.g, backdrop.r);
    Rgb badge = after.At(92, 42);  // beside its word
    EXPECT_GT(badge.r, 200) << "the yellow \"Ad\" badge";
    EXPECT_LT(badge.b, 100);
    Rgb cross =
        after.At(1226, 54);  // the middle of the close button's cross (a rewarded video closes at once)
    EXPECT_GT(cross.r + cross.g + cross.b, 3 * 200);
    Rgb ring = after.At(1226, 54 + 20);  // inside the button, off the cross: its dark face
    EXPECT_LT(ring.r + ring.g + ring.b, 3 * 90);
}

}  // namespace
