#pragma once
// The game's icon as a few filled shapes on a 256-unit square, drawn two ways from the same list: as
// SVG text, and as anti-aliased RGBA pixels at any size, so every icon size is the same picture.
#include <cstdint>
#include <string>
#include <vector>

namespace Icon {

struct Shape {
    enum class Kind { RoundRect, Circle } kind;
    float x, y, w, h;  // RoundRect: corner and size; Circle: centre in x, y and radius in w
    float corner;      // RoundRect: corner radius
    uint32_t rgb;
};

const std::vector<Shape>& Shapes();
std::string Svg();
// size x size pixels, rows top to bottom, 4 bytes each (straight alpha).
std::vector<uint8_t> Pixels(int size);

}  // namespace Icon
