#include "Platform/UI/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Render/Batch2D.h"
#include "Platform/Render/Texture.h"

namespace {

struct Piece {
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

// Keeps the part of a piece inside [lo, hi] on one axis, its texture coordinates following.
bool Clip(Piece& p, bool horizontal, float lo, float hi) {
    float& a = horizontal ? p.x0 : p.y0;
    float& b = horizontal ? p.x1 : p.y1;
    float& ua = horizontal ? p.u0 : p.v0;
    float& ub = horizontal ? p.u1 : p.v1;
    if (b <= lo || a >= hi) return false;
    float na = std::max(a, lo), nb = std::min(b, hi);
    float span = b - a;
    float nua = ua + (ub - ua) * (na - a) / span, nub = ua + (ub - ua) * (nb - a) / span;
    a = na;
    b = nb;
    ua = nua;
    ub = nub;
    return true;
}

// On screen, the side of a nine-sliced corner piece (it holds the radius and a little more).
float SliceCorner(const Rect& r, float cornerPixels) {
    const float c = cornerPixels * float(SpriteImages::kSliceBorder) / float(SpriteImages::kSliceRadius);
    return std::min({c, r.width * 0.5f, r.height * 0.5f});
}

// A square picture keeps its shape: centred in the rectangle.
Rect KeepSquare(const Rect& r) {
    const float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

std::vector<Piece> Pieces(const Sprite& sprite, const Rect& r, float cornerPixels, int texSize) {
    if (!sprite.nineSliced()) return {{r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1}};
    // Corners keep the radius; edges and the middle stretch.
    const float c = SliceCorner(r, cornerPixels);
    const float t = float(SpriteImages::kSliceBorder) / float(texSize);
    float xs[4] = {r.x, r.x + c, r.x + r.width - c, r.x + r.width};
    float ys[4] = {r.y, r.y + c, r.y + r.height - c, r.y + r.height};
    float us[4] = {0, t, 1 - t, 1};
    std::vector<Piece> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                out.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], us[j], us[i + 1], us[j + 1]});
    return out;
}

}  // namespace

REGISTER_COMPONENT(Image);

bool Image::LookChanged() const { return Graphic::LookChanged() || !(Current() == seen_); }

void Image::NoteLook() {
    Graphic::NoteLook();
    seen_ = Current();
}

void Image::Draw(Batch2D& batch, const Rect& pixels, float scale, Color tint) {
    Texture2D& tex = SpriteImages::Get(sprite);
    Color c = color * tint;
    if (c.a <= 0) return;
    const Rect r = preserveAspect ? KeepSquare(pixels) : pixels;
    const float fill = Mathf::Clamp01(fillAmount);
    if (type == Type::Filled && fill <= 0) return;
    if (type == Type::Filled && fillMethod == FillMethod::Radial360 && fill < 1) {
        // A fan clockwise from the top.
        Vector2 ctr = r.center();
        std::vector<Batch2D::Vertex> fan;
        auto vert = [&](float x, float y) {
            float u = (x - r.x) / r.width, v = (y - r.y) / r.height;
            fan.push_back({x, y, u, v, c.r, c.g, c.b, c.a});
        };
        vert(ctr.x, ctr.y);
        const int steps = std::max(2, int(std::ceil(fill * 48)));
        for (int i = 0; i <= steps; ++i) {
            float a = 2 * Mathf::PI * fill * float(i) / float(steps);
            float dx = std::sin(a), dy = -std::cos(a);
            // Out to the rectangle's edge along this direction.
            float k = std::min(std::fabs(dx) > 1e-5f ? r.width * 0.5f / std::fabs(dx) : 1e9f,
                               std::fabs(dy) > 1e-5f ? r.height * 0.5f / std::fabs(dy) : 1e9f);
            vert(ctr.x + dx * k, ctr.y + dy * k);
        }
        batch.Fan(tex, fan);
        return;
    }
    for (Piece p : Pieces(Sprite{sprite}, r, cornerRadius * scale, tex.width())) {
        if (type == Type::Filled && fill < 1) {
            // Horizontal fills grow from the left, vertical ones from the bottom (y runs down here).
            bool ok = fillMethod == FillMethod::Horizontal
                          ? Clip(p, true, r.x, r.x + r.width * fill)
                          : Clip(p, false, r.y + r.height * (1 - fill), r.y + r.height);
            if (!ok) continue;
        }
        batch.Quad(tex, p.x0, p.y0, p.x1, p.y1, p.u0, p.v0, p.u1, p.v1, c);
    }
}

void Image::OpaqueRects(const Rect& pixels, float scale, Color tint, std::vector<Rect>& out) const {
    if ((color * tint).a < 0.999f || (type == Type::Filled && fillAmount < 1)) return;
    const Rect r = preserveAspect ? KeepSquare(pixels) : pixels;
    auto add = [&](float x0, float y0, float x1, float y1) {
        if (x1 - x0 >= 4 && y1 - y0 >= 4) out.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    // Each a pixel and the picture's blur in from every soft edge.
    switch (sprite) {
        case SpriteShape::Square:
            add(r.x, r.y, r.x + r.width, r.y + r.height);
            break;
        case SpriteShape::RoundedRect: {
            // The cross the corners leave whole.
            const float c = SliceCorner(r, cornerRadius * scale);
            const float edge = 1 + 2 * c / float(SpriteImages::kSliceBorder);  // two texels and a pixel
            add(r.x + edge, r.y + c, r.x + r.width - edge, r.y + r.height - c);
            add(r.x + c, r.y + edge, r.x + r.width - c, r.y + r.height - edge);
            break;
        }
        case SpriteShape::Circle: {
            // The square inside the circle (radius 0.49 of the picture).
            const float in = 0.5f - 0.49f / std::sqrt(2.0f) + 2.0f / 128.0f;  // and two texels
            add(r.x + r.width * in + 1, r.y + r.height * in + 1, r.x + r.width * (1 - in) - 1,
                r.y + r.height * (1 - in) - 1);
            break;
        }
        default:
            break;
    }
}

void DrawSprite(Batch2D& batch, const Sprite& sprite, const Rect& pixels, float cornerPixels, Color color) {
    Texture2D& tex = SpriteImages::Get(sprite.shape);
    for (const Piece& p : Pieces(sprite, pixels, cornerPixels, tex.width()))
        batch.Quad(tex, p.x0, p.y0, p.x1, p.y1, p.u0, p.v0, p.u1, p.v1, color);
}
