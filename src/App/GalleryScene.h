#pragma once
// What assets/Scenes/gallery.json plants for the render test, in pixels of a 1280×720 screenshot
// (origin top left). Keep these in step with the scene file.
namespace Gallery {
struct PixelRect {
    int x, y, w, h;
};
inline constexpr PixelRect kSwatchRed{1112, 668, 32, 32};
inline constexpr PixelRect kSwatchGreen{1152, 668, 32, 32};
inline constexpr PixelRect kSwatchBlue{1192, 668, 32, 32};
inline constexpr PixelRect kStopSign{305, 505, 55, 45};      // the unlit red plate by the road
inline constexpr PixelRect kHiddenBox{700, 122, 46, 28};     // a disabled magenta box against the sky
inline constexpr PixelRect kChineseLabel{394, 30, 200, 56};  // "僵尸快车"
inline constexpr PixelRect kEnglishLabel{594, 30, 290, 56};  // "Outbreak Express"
inline constexpr PixelRect kTitleBlank{886, 34, 8, 44};      // title panel, right of the text
}  // namespace Gallery
