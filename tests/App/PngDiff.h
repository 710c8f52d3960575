#pragma once
// Comparing screenshots the program wrote.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

// Pixels that differ (by more than a rounding step) between two PNGs of the same size; -1 when they
// cannot be read or differ in size.
inline long long Differing(const std::filesystem::path& a, const std::filesystem::path& b) {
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
