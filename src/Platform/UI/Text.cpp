/*
 * Draws text as one rasterized picture, kept between draws and rendered again only when the style
 * built by StyleAt differs from the last one. LookChanged and NoteLook are a separate check on the
 * raw fields, which does not touch the picture.
 */
#include "Platform/UI/Text.h"

#include "Platform/Render/Batch2D.h"
#include "Platform/Render/Texture.h"

REGISTER_COMPONENT(Text);

TextStyle Text::StyleAt(float scale, const Rect& pixels) const {
    TextStyle s;
    s.text = text;
    // At least one pixel, however small the scale makes the font.
    s.pixelSize = std::max(1, int(std::lround(float(fontSize) * scale)));
    // 0 stands for no wrapping, so a very narrow rectangle must still give 1.
    s.wrapWidth = wrap ? std::max(1, int(std::floor(pixels.width))) : 0;
    s.align = int(alignment) % 3;
    s.color = TextRasterizer::Pack(color);
    s.outline = outline ? std::max(1, int(std::lround(outlineWidth * scale))) : 0;
    s.outlineColor = TextRasterizer::Pack(outlineColor);
    s.lineSpacing = lineSpacing;
    return s;
}

// The text colour is not compared here, as Graphic::LookChanged already covers it.
bool Text::SameLook(const Look& l) const {
    return l.text == text && l.fontSize == fontSize && l.alignment == alignment && l.wrap == wrap &&
           l.lineSpacing == lineSpacing && l.outline == outline && l.outlineColor == outlineColor &&
           l.outlineWidth == outlineWidth;
}

bool Text::LookChanged() const { return Graphic::LookChanged() || !SameLook(seen_); }

void Text::NoteLook() {
    Graphic::NoteLook();
    seen_.text = text;  // assigned, not copied anew: the string's room is kept
    seen_.fontSize = fontSize;
    seen_.alignment = alignment;
    seen_.wrap = wrap;
    seen_.lineSpacing = lineSpacing;
    seen_.outline = outline;
    seen_.outlineColor = outlineColor;
    seen_.outlineWidth = outlineWidth;
}

void Text::Draw(Batch2D& batch, const Rect& pixels, float scale, Color tint) {
    if (text.empty()) return;
    TextStyle style = StyleAt(scale, pixels);
    // The style holds scaled pixel sizes, so a new screen scale can force a new picture even when
    // no field changed. If rendering gave none, the next draw tries again.
    if (!picture_ || !(style == last_)) {
        picture_ = TextRasterizer::Instance().Render(style);
        last_ = std::move(style);
    }
    if (!picture_) return;
    const float w = float(picture_->width()), h = float(picture_->height());
    // Alignment counts along rows of three: 5 gives column 2 and row 1, so right and vertically
    // centred.
    const int col = int(alignment) % 3, row = int(alignment) / 3;
    float x = col == 0   ? pixels.x
              : col == 1 ? pixels.x + (pixels.width - w) * 0.5f
                         : pixels.x + pixels.width - w;
    float y = row == 0   ? pixels.y
              : row == 1 ? pixels.y + (pixels.height - h) * 0.5f
                         : pixels.y + pixels.height - h;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x);
    y = std::round(y);
    // The text's own colour is already in the picture, so only the tint is applied here, and a
    // changing tint needs no new rendering.
    batch.Quad(*picture_, x, y, x + w, y + h, 0, 0, 1, 1,
               Color(1, 1, 1, tint.a) * Color(tint.r, tint.g, tint.b, 1));
}
