// Writes the game's icons into an icon theme folder:  outbreak_icon <folder> <name>
//   <folder>/64x64/apps/<name>.png, 128x128, 256x256 and <folder>/scalable/apps/<name>.svg
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Icon.h"

namespace {
bool WritePng(const std::filesystem::path& file, int size) {
    std::vector<uint8_t> pixels = Icon::Pixels(size);
    // The surface borrows the vector's memory instead of copying it, so pixels must live until
    // SDL_FreeSurface, which leaves borrowed memory alone. On a little-endian machine ABGR8888
    // means bytes in the order R, G, B, A, as Icon::Pixels writes them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}
}  // namespace

// Returns 2 for a wrong argument count and 1 at the first icon found unwritable, leaving those
// already made in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER NAME\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    std::error_code ec;
    for (int size : {64, 128, 256}) {
        std::filesystem::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // With ec passed, a failure here does not throw; a missing folder shows up as a failed
        // write just below.
        std::filesystem::create_directories(dir, ec);
        if (!WritePng(dir / (name + ".png"), size)) {
            std::fprintf(stderr, "outbreak_icon: cannot write the %d pixel icon in %s\n", size,
                         dir.string().c_str());
            return 1;
        }
    }
    std::filesystem::path svg = out / "scalable" / "apps";
    std::filesystem::create_directories(svg, ec);
    std::ofstream file(svg / (name + ".svg"));
    file << Icon::Svg();
    // A failed open also ends up here, since the stream keeps its failed state through the write.
    if (!file) {
        std::fprintf(stderr, "outbreak_icon: cannot write the SVG icon in %s\n", svg.string().c_str());
        return 1;
    }
    return 0;
}
