#pragma once
// Turns a label into a picture, once per distinct string and look: the font (a CJK-capable one that
// fontconfig finds, WenQuanYi Micro Hei on Debian) is opened per pixel size, lines are wrapped at
// the label's width (between words, or between any two CJK characters), aligned, and outlined.
// Pictures are kept while labels use them and dropped after a while unused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Math/Math.h"

class Texture2D;

struct TextStyle {
    std::string text;
    int pixelSize = 24;
    int wrapWidth = 0;                   // pixels; 0 = no wrapping
    int align = 0;                       // 0 left, 1 centre, 2 right
    uint32_t color = 0xffffffff;         // RGBA
    uint32_t outlineColor = 0x000000ff;  // RGBA
    int outline = 0;                     // pixels
    float lineSpacing = 1;
    bool operator==(const TextStyle&) const = default;
};

struct TextStyleHash {
    size_t operator()(const TextStyle& s) const noexcept;
};

class TextRasterizer {
public:
    static TextRasterizer& Instance();
    ~TextRasterizer();

    // The picture of the text (premultiplied RGBA), or none when no font can be found.
    std::shared_ptr<Texture2D> Render(const TextStyle& style);
    // Pixel size of the text as it would be drawn.
    Vector2 Measure(const TextStyle& style);
    // Once a frame: drops pictures that no label holds and none has asked for in `frames` frames.
    void Tick(int frames = 600);

    int rasterizations() const { return rasterizations_; }
    size_t cached() const { return cache_.size(); }
    const std::string& fontPath() const { return fontPath_; }
    bool available();

    static uint32_t Pack(Color c);

    // Splits at '\n', then wraps each paragraph at maxWidth pixels (0: no wrapping) as measured by
    // width: between words, and between any two CJK characters.
    using WidthOf = std::function<int(const std::string&)>;
    static std::vector<std::string> Wrap(const std::string& text, int maxWidth, const WidthOf& width);

private:
    TextRasterizer();
    void* Font(int pixelSize, int outline);
    struct Entry {
        std::shared_ptr<Texture2D> texture;
        long long lastUsed = 0;
    };
    std::unordered_map<TextStyle, Entry, TextStyleHash> cache_;
    std::unordered_map<long long, void*> fonts_;
    std::string fontPath_;
    int fontIndex_ = 0;
    bool searched_ = false;
    bool ttfStarted_ = false;
    int rasterizations_ = 0;
    long long tick_ = 0;
};
