/*
 * Draws one fixed list of shapes, laid out on a 256-unit square, either as SVG text or as RGBA
 * pixels. Svg turns each entry into an element; Pixels uses Inside to find the topmost shape at 16
 * sample points per pixel and averages their colours. Both rely on the list running from back to
 * front, so reordering it changes both pictures alike.
 */
#include "Icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Icon {

namespace {
constexpr float kUnits = 256;
constexpr int kSamples = 4;  // per axis, for the edges' coverage

bool Inside(const Shape& s, float px, float py) {
    if (s.kind == Shape::Kind::Circle) return std::hypot(px - s.x, py - s.y) <= s.w;
    if (px < s.x || py < s.y || px > s.x + s.w || py > s.y + s.h) return false;
    // Distance past the inner rectangle whose corners are the rounding's centres.
    float dx = std::max({s.x + s.corner - px, 0.0f, px - (s.x + s.w - s.corner)});
    float dy = std::max({s.y + s.corner - py, 0.0f, py - (s.y + s.h - s.corner)});
    // The stripe at 24, 184, sized 208 x 40 with corner 20, has its inner rectangle at x 44 to 212
    // and y 204. The point 26, 186 lies 18 past it on both axes; 648 exceeds 400, so it is
    // outside.
    return dx * dx + dy * dy <= s.corner * s.corner;
}

std::string Hex(uint32_t rgb) {
    // Room for '#', six digits and the terminator; the mask below keeps the number to six digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb & 0xffffff));
    return buf;
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
}  // namespace

// A green zombie's head with red eyes over the night-blue tile, and a yellow train stripe below.
const std::vector<Shape>& Shapes() {
    using K = Shape::Kind;
    // The red circles of radius 7 must follow the dark ones of radius 16 on the same centres, or
    // they would be covered.
    static const std::vector<Shape> shapes = {
        {K::RoundRect, 8, 8, 240, 240, 48, 0x1d2b45}, {K::RoundRect, 24, 184, 208, 40, 20, 0xf2c230},
        {K::Circle, 128, 112, 76, 0, 0, 0x7bc043},    {K::Circle, 100, 98, 16, 0, 0, 0x1d2b45},
        {K::Circle, 156, 98, 16, 0, 0, 0x1d2b45},     {K::Circle, 100, 98, 7, 0, 0, 0xe0362c},
        {K::Circle, 156, 98, 7, 0, 0, 0xe0362c},      {K::RoundRect, 96, 140, 64, 14, 7, 0x1d2b45},
        {K::Circle, 64, 204, 10, 0, 0, 0x1d2b45},     {K::Circle, 192, 204, 10, 0, 0, 0x1d2b45},
    };
    return shapes;
}

std::string Svg() {
    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const Shape& s : Shapes()) {
        if (s.kind == Shape::Kind::Circle) {
            out += "  <circle cx=\"" + Num(s.x) + "\" cy=\"" + Num(s.y) + "\" r=\"" + Num(s.w) +
                   "\" fill=\"" + Hex(s.rgb) + "\"/>\n";
        } else {
            out += "  <rect x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" width=\"" + Num(s.w) +
                   "\" height=\"" + Num(s.h) + "\" rx=\"" + Num(s.corner) + "\" fill=\"" + Hex(s.rgb) +
                   "\"/>\n";
        }
    }
    return out + "</svg>\n";
}

std::vector<uint8_t> Pixels(int size) {
    std::vector<uint8_t> out(size_t(size) * size * 4, 0);
    const float unit = kUnits / float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Premultiplied sums over the samples, painted back to front.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit in the middle of each sub-cell: at size 64 a pixel spans 4
                    // units, so pixel 0 is sampled at 0.5, 1.5, 2.5 and 3.5.
                    float px = (float(x) + (float(sx) + 0.5f) / kSamples) * unit;
                    float py = (float(y) + (float(sy) + 0.5f) / kSamples) * unit;
                    const Shape* top = nullptr;
                    for (const Shape& s : Shapes())
                        if (Inside(s, px, py)) top = &s;
                    if (!top) continue;
                    r += float((top->rgb >> 16) & 0xff);
                    g += float((top->rgb >> 8) & 0xff);
                    b += float(top->rgb & 0xff);
                    a += 1;
                }
            }
            uint8_t* p = &out[(size_t(y) * size + x) * 4];
            // With no sample hit the pixel keeps its initial transparent zeros, and the divisions
            // below never see a zero.
            if (a == 0) continue;
            // Dividing by the hits, not by 16, keeps edge colours undimmed: with 8 hits of one
            // colour, that colour is stored whole and alpha becomes 128.
            p[0] = uint8_t(std::lround(r / a));
            p[1] = uint8_t(std::lround(g / a));
            p[2] = uint8_t(std::lround(b / a));
            p[3] = uint8_t(std::lround(255.0f * a / (kSamples * kSamples)));
        }
    }
    return out;
}

}  // namespace Icon
