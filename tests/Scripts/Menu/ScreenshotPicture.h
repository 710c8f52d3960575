#pragma once
// Reading a screenshot back and measuring what is drawn in a box of it, for the menu's picture tests.
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Math/Math.h"

namespace menu_pictures {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows from the top
    Color At(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return Color(rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1);
    }
};

inline Picture Read(const std::string& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    p.rgb.resize(size_t(s->w) * size_t(s->h) * 3);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&p.rgb[size_t(y) * size_t(s->w) * 3], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 3);
    SDL_FreeSurface(s);
    return p;
}

// A label's box in picture pixels (rows from the top) and the colour it draws in.
struct Box {
    int x0, y0, x1, y1;
    Color ink;
};

inline float Distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The share of the box's pixels drawn in (nearly) the label's colour.
inline float InkShare(const Picture& p, const Box& b) {
    int ink = 0, all = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x, ++all) ink += Distance(p.At(x, y), b.ink) < 0.2f;
    return all ? float(ink) / float(all) : 0;
}

// Mean colour difference of two pictures over a box.
inline float Difference(const Picture& a, const Picture& b, const Box& box) {
    double sum = 0;
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++n) sum += Distance(a.At(x, y), b.At(x, y));
    return n ? float(sum / n) : 0;
}

}  // namespace menu_pictures
