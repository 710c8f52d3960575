#pragma once
// Where the gallery plants what the render test looks for, in pixels of a 1280×720 screenshot
// (origin top left).
#include "Platform/UI/RectTransform.h"

namespace Gallery {
struct PixelRect {
    int x, y, w, h;
};
inline constexpr PixelRect kSwatchRed{1112, 668, 32, 32};
inline constexpr PixelRect kSwatchGreen{1152, 668, 32, 32};
inline constexpr PixelRect kSwatchBlue{1192, 668, 32, 32};
inline constexpr PixelRect kChineseLabel{440, 14, 200, 56};    // "僵尸快车"
inline constexpr PixelRect kEnglishLabel{640, 14, 220, 56};    // "Outbreak Express"
inline constexpr PixelRect kTitleBlank{868, 24, 8, 36};        // title panel, right of the text
}  // namespace Gallery
