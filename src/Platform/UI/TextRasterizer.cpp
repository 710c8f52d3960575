/*
 * Turns styled UTF-8 text into textures on the CPU and keeps them for reuse. A request first looks
 * in the cache by the whole style. On a miss the text is split into lines, SDL_ttf renders each
 * line to coverage values, and fill and outline are combined into one premultiplied RGBA buffer
 * that becomes the texture. Measuring shares the font lookup and the wrapping but leaves the cache
 * alone. The font file is searched for once, on first need, and Tick advances the clock by which
 * cached pictures age.
 */
#include "Platform/UI/TextRasterizer.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Render/Texture.h"

namespace {

// Where a line may break, as byte offsets into the UTF-8 text: ICU's line-break rules, read through
// a UText over the bytes themselves. Each piece runs from one opportunity to the next and keeps the
// spaces that follow its word.
std::vector<std::string> Pieces(const std::string& para) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    // The UText reads para's bytes in place, so para must outlive it. Its indexes are byte
    // offsets, which is why the boundaries below can go straight into substr.
    UText* text = utext_openUTF8(nullptr, para.data(), static_cast<int64_t>(para.size()), &status);
    // Without working break rules the paragraph stays one piece, so Wrap puts it on a single line
    // whatever its width.
    if (U_FAILURE(status)) {
        utext_close(text);
        return {para};
    }
    breaks->setText(text, status);
    std::vector<std::string> pieces;
    for (int32_t from = breaks->first(), to = breaks->next(); to != icu::BreakIterator::DONE;
         from = to, to = breaks->next())
        pieces.push_back(para.substr(size_t(from), size_t(to - from)));
    utext_close(text);
    return pieces;
}

std::string WithoutTrailingSpaces(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Empty text and a failed measurement both count as 0 pixels, so Wrap takes such text as fitting.
int Width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Coverage (0..255) of each line's pixels, from SDL_ttf's blended rendering.
struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
};

// The text is rendered white and only its alpha is kept, so Render can apply any colour
// afterwards. An empty line or a failed call gives a 0 by 0 coverage, which draws nothing while
// the line still takes up its height.
Coverage RenderLine(TTF_Font* f, const std::string& line) {
    Coverage c;
    if (line.empty()) return c;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return c;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return c;
    c.w = conv->w;
    c.h = conv->h;
    c.a.resize(size_t(c.w) * c.h);
    for (int y = 0; y < c.h; ++y) {
        // Rows are pitch bytes apart, which can be more than w * 4, so each row's start is worked
        // out from the pitch.
        const auto* row = static_cast<const uint8_t*>(conv->pixels) + size_t(y) * conv->pitch;
        for (int x = 0; x < c.w; ++x) c.a[size_t(y) * c.w + x] = row[x * 4 + 3];
    }
    SDL_FreeSurface(conv);
    return c;
}

// The reverse of Pack, with red in the top byte: 0xff000080 gives (1, 0, 0, 0.502).
Color Unpack(uint32_t v) {
    return {float((v >> 24) & 255) / 255.0f, float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f,
            float(v & 255) / 255.0f};
}

}  // namespace

std::vector<std::string> TextRasterizer::Wrap(const std::string& text, int maxWidth, const WidthOf& width) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test is <= so that text ending in '\n' yields a last empty line: "a\n" gives "a" and "".
    // Empty text gives one empty line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxWidth <= 0 || width(para) <= maxWidth) {
            out.push_back(para);
        } else {
            // Spaces hang past the edge: a piece fits when its word does.
            std::string line;
            for (const std::string& piece : Pieces(para)) {
                // With 10 pixels a character and maxWidth 50, "ab cd ef" becomes "ab cd" (50,
                // fits) and "ef". The check for an empty line lets a single piece wider than
                // maxWidth stand on a line of its own, uncut, without an empty line before it.
                if (!line.empty() && width(WithoutTrailingSpaces(line + piece)) > maxWidth) {
                    out.push_back(WithoutTrailingSpaces(line));
                    line = piece;
                } else {
                    line += piece;
                }
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// Mixes in each field that operator== compares. A new field in TextStyle can be left out here at
// the cost of collisions, but nothing may be mixed in that differs between equal styles.
size_t TextStyleHash::operator()(const TextStyle& s) const noexcept {
    size_t h = std::hash<std::string>()(s.text);
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(size_t(s.pixelSize));
    mix(size_t(s.wrapWidth));
    mix(size_t(s.align));
    mix(s.color);
    mix(s.outlineColor);
    mix(size_t(s.outline));
    mix(std::hash<float>()(s.lineSpacing));
    return h;
}

// Clamps each channel and rounds it to the nearest of 256 steps, so 0.6 becomes 153. Colours that
// round alike give equal styles and share one picture.
uint32_t TextRasterizer::Pack(Color c) {
    auto b = [](float v) { return uint32_t(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

TextRasterizer& TextRasterizer::Instance() {
    static TextRasterizer r;
    return r;
}

TextRasterizer::TextRasterizer() = default;

TextRasterizer::~TextRasterizer() {
    // Fonts must be closed before TTF_Quit shuts the library down. Clearing the cache drops only
    // its own share of each texture.
    cache_.clear();
    for (auto& [key, f] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(f));
    if (ttfStarted_) TTF_Quit();
}

bool TextRasterizer::available() {
    if (!searched_) {
        // Set before the search, so a failure is remembered too: later calls skip the block and
        // answer from ttfStarted_ and fontPath_.
        searched_ = true;
        if (TTF_Init() != 0) {
            Log::Error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
            return false;
        }
        ttfStarted_ = true;
        // A font that covers simplified Chinese; its Latin letters serve English too.
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            // The string belongs to the match pattern, so it is copied into fontPath_ before the
            // pattern is destroyed.
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                fontPath_ = reinterpret_cast<const char*>(file);
            // A font file may be a collection of several faces; the index picks the matched one
            // and stays 0 if the pattern has none.
            FcPatternGetInteger(match, FC_INDEX, 0, &fontIndex_);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        if (fontPath_.empty())
            Log::Error("text: fontconfig found no font for Chinese (install fonts-wqy-microhei)");
        else
            Log::Info("text: font " + fontPath_);
    }
    return ttfStarted_ && !fontPath_.empty();
}

void* TextRasterizer::Font(int pixelSize, int outline) {
    // Size 28 with outline 2 gives 28002. Outlined and plain fonts need separate handles because
    // the outline is a setting of the font itself.
    long long key = (long long)pixelSize * 1000 + outline;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(fontPath_.c_str(), pixelSize, fontIndex_);
    if (!f) {
        Log::Error("text: cannot open " + fontPath_ + ": " + TTF_GetError());
        // The null is stored so that a font that cannot be opened is tried and logged once per
        // size and outline.
        fonts_[key] = nullptr;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

Vector2 TextRasterizer::Measure(const TextStyle& style) {
    if (!available()) return {};
    auto* f = static_cast<TTF_Font*>(Font(std::max(1, style.pixelSize), 0));
    if (!f) return {};
    auto lines = Wrap(style.text, style.wrapWidth, [f](const std::string& s) { return Width(f, s); });
    int w = 0;
    for (auto& l : lines) w = std::max(w, Width(f, l));
    // For a line skip of 20, spacing 1.5, three lines and outline 2, the height is 30 * 3 + 4 =
    // 94.
    float lineH = float(TTF_FontLineSkip(f)) * style.lineSpacing;
    return {float(w + 2 * style.outline), lineH * float(lines.size()) + float(2 * style.outline)};
}

std::shared_ptr<Texture2D> TextRasterizer::Render(const TextStyle& style) {
    auto it = cache_.find(style);
    if (it != cache_.end()) {
        // Counts as a use, which restarts the entry's ageing in Tick.
        it->second.lastUsed = tick_;
        return it->second.texture;
    }
    if (!available()) return nullptr;
    auto* fill = static_cast<TTF_Font*>(Font(std::max(1, style.pixelSize), 0));
    auto* edge = style.outline > 0 ? static_cast<TTF_Font*>(Font(std::max(1, style.pixelSize), style.outline))
                                   : nullptr;
    if (!fill) return nullptr;
    ++rasterizations_;
    // If the outlined font cannot be opened, o is 0 and the text is drawn without an outline or
    // room for one.
    const int o = edge ? style.outline : 0;
    auto lines = Wrap(style.text, style.wrapWidth, [fill](const std::string& s) { return Width(fill, s); });
    const int lineH = int(std::lround(float(TTF_FontLineSkip(fill)) * style.lineSpacing));
    // Width and height are at least 1, so even empty text gives a valid texture size.
    int w = 1;
    for (auto& l : lines) w = std::max(w, Width(fill, l) + 2 * o);
    const int h = std::max(1, lineH * int(lines.size()) + 2 * o);
    std::vector<float> fillA(size_t(w) * h, 0.0f), edgeA(size_t(w) * h, 0.0f);
    // Takes the larger coverage instead of adding, so lines that overlap under tight spacing stay
    // within 0..1. Pixels outside the picture are dropped.
    auto blit = [&](const Coverage& c, std::vector<float>& dst, int x0, int y0) {
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                int dx = x0 + x, dy = y0 + y;
                if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
                float& d = dst[size_t(dy) * w + dx];
                d = std::max(d, float(c.a[size_t(y) * c.w + x]) / 255.0f);
            }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        int lw = Width(fill, lines[i]);
        // With w 100, lw 60 and o 2, x is 2 at the left, 20 in the centre and 38 at the right.
        int x = style.align == 1 ? (w - lw) / 2 : style.align == 2 ? w - lw - o : o;
        int y = int(i) * lineH;
        // The outlined glyphs are `o` pixels larger on every side.
        if (edge) blit(RenderLine(edge, lines[i]), edgeA, x - o, y);
        blit(RenderLine(fill, lines[i]), fillA, x, y + o);
    }
    const Color fc = Unpack(style.color), ec = Unpack(style.outlineColor);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < fillA.size(); ++i) {
        // Puts the fill over the outline, which shows only through what the fill leaves. Fill
        // coverage 0.5 at alpha 1 over full outline at alpha 0.6 gives fa 0.5, ea 0.3 and a 0.8.
        // The colours are already multiplied by these alphas.
        float fa = fillA[i] * fc.a, ea = edgeA[i] * ec.a * (1 - fa);
        float r = fc.r * fa + ec.r * ea, g = fc.g * fa + ec.g * ea, b = fc.b * fa + ec.b * ea, a = fa + ea;
        rgba[i * 4 + 0] = uint8_t(std::lround(Mathf::Clamp01(r) * 255));
        rgba[i * 4 + 1] = uint8_t(std::lround(Mathf::Clamp01(g) * 255));
        rgba[i * 4 + 2] = uint8_t(std::lround(Mathf::Clamp01(b) * 255));
        rgba[i * 4 + 3] = uint8_t(std::lround(Mathf::Clamp01(a) * 255));
    }
    auto tex = std::make_shared<Texture2D>(w, h, std::move(rgba));
    cache_[style] = {tex, tick_};
    return tex;
}

void TextRasterizer::Tick(int frames) {
    ++tick_;
    // Below 64 pictures nothing is dropped, however old.
    if (cache_.size() < 64) return;
    // Only pictures no label holds any more, and not asked for lately.
    std::erase_if(cache_, [&](const auto& kv) {
        // A use count of 1 means only the cache holds the texture. A label that keeps its picture
        // without asking again is protected by this, since its lastUsed grows old.
        return tick_ - kv.second.lastUsed > frames && kv.second.texture.use_count() == 1;
    });
}
