/*
 * Paints the built-in icons from signed distance functions: each shape is a function from a point
 * to its distance from the outline, negative inside. Small builders make and combine these
 * functions, Painter turns distance into coverage and lays coloured layers over each other, and
 * Paint holds the recipe of each shape. SpriteImages::Get runs a recipe on the first request and
 * keeps the image for later ones. Coordinates run from 0 to 1 with y down, whatever the image
 * size.
 */
#include "Platform/Render/Sprite.h"

#include <array>
#include <functional>
#include <vector>

#include "Platform/Render/Texture.h"

namespace {

// Indexed by the value of SpriteShape, so the order must match the enum; the length also sizes the
// image cache in Get.
constexpr std::array<const char*, 20> kNames = {
    "square",   "roundedRect", "circle",     "ring",    "softShadow", "softDot", "coin",
    "heart",    "person",      "zombieHead", "lock",    "pause",      "play",    "soundOn",
    "soundOff", "arrowLeft",   "arrowRight", "arrowUp", "arrowDown",  "star"};

using Sdf = std::function<float(Vector2)>;

float Length(Vector2 v) { return v.magnitude(); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

Sdf Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Length(p - c) - r; };
}
// `half` is the full half-size with the corners included: the straight edges are pulled in by
// radius and the distance pushed out again. For half 0.5 and radius 0.375, the corner point is
// 0.375 past the inner box on both axes, so 0.53 - 0.375 = 0.155 outside.
Sdf Box(Vector2 c, Vector2 half, float radius) {
    return [=](Vector2 p) {
        Vector2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vector2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return Length(o) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}
Sdf Segment(Vector2 a, Vector2 b, float r) {
    return [=](Vector2 p) {
        Vector2 pa = p - a, ba = b - a;
        // Projects p on the line and clamps to its ends, which gives round caps. a and b must
        // differ, as their squared distance divides.
        float h = Mathf::Clamp01(Dot(pa, ba) / Dot(ba, ba));
        return Length(pa - ba * h) - r;
    };
}
// Takes a closed outline in either winding, with at least one point and no equal neighbours,
// because the squared edge length divides. Unlike the radius of Box, `round` grows the shape
// outwards by that amount.
Sdf Polygon(std::vector<Vector2> v, float round = 0) {
    return [v = std::move(v), round](Vector2 p) {
        // Squared distances are compared through the loop, so one square root at the end is
        // enough.
        float d = Dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vector2 e = v[j] - v[i], w = p - v[i];
            Vector2 b = w - e * Mathf::Clamp01(Dot(w, e) / Dot(e, e));
            d = std::min(d, Dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // The sign flips each time an edge crosses the ray running sideways from p. An odd
            // number of crossings leaves it negative, which means inside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}
// `thickness` is half the width of the band: radius 0.45 with 0.035 covers 0.415 to 0.485.
Sdf Ring(Vector2 c, float r, float thickness) {
    return [=](Vector2 p) { return std::fabs(Length(p - c) - r) - thickness; };
}
// The operands are captured by copy, so the combined function may outlive them.
Sdf Union(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
// Negating b turns it inside out; the larger distance then keeps points inside a and outside b.
Sdf Subtract(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}

// A square RGBA image painted layer over layer; coordinates are 0..1 with y down.
struct Painter {
    int n;
    std::vector<float> rgba;
    explicit Painter(int size) : n(size), rgba(size_t(size) * size * 4, 0.0f) {}
    // Later calls cover earlier ones, so recipes paint from back to front.
    void Fill(const Sdf& sdf, Color c, float blur = 0) {
        const float px = 1.0f / float(n);
        // The edge ramp is at least one texel wide, which gives the anti-aliasing; a larger blur
        // widens it.
        const float soft = std::max(px, blur);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Vector2 p{(float(x) + 0.5f) * px, (float(y) + 0.5f) * px};
                // Coverage is 0.5 on the outline and reaches 1 and 0 half a ramp inside and
                // outside. SoftDot, radius 0.2 and blur 0.55, has 0.5 + 0.2 / 0.55 = 0.86 at its
                // centre and fades out 0.475 away, just within the image.
                float cover = Mathf::Clamp01(0.5f - sdf(p) / soft);
                if (cover <= 0) continue;
                float a = c.a * cover;
                float* d = &rgba[(size_t(y) * n + x) * 4];
                // Premultiplied "over".
                d[0] = c.r * a + d[0] * (1 - a);
                d[1] = c.g * a + d[1] * (1 - a);
                d[2] = c.b * a + d[2] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
    }
    // The colours are already premultiplied, as Texture2D expects, so they are only clamped and
    // rounded: 0.5 becomes 128.
    std::unique_ptr<Texture2D> Make(bool mipmaps) const {
        std::vector<uint8_t> bytes(rgba.size());
        for (size_t i = 0; i < rgba.size(); ++i)
            bytes[i] = uint8_t(std::lround(Mathf::Clamp01(rgba[i]) * 255.0f));
        return std::make_unique<Texture2D>(n, n, std::move(bytes), mipmaps);
    }
};

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternating between the radii; the first lies straight
        // above the centre because y points down.
        float a = Mathf::PI * float(i) / 5.0f;
        float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return pts;
}

std::vector<Vector2> HeartPoints() {
    std::vector<Vector2> pts;
    for (int i = 0; i < 72; ++i) {
        float t = 2 * Mathf::PI * float(i) / 72.0f;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve spans -16 to 16 in x and is flipped in y. Dividing by 38 keeps it inside the
        // image: x runs from 0.08 to 0.92, and the lower tip is at 0.47 + 17 / 38 = 0.92.
        pts.push_back({0.5f + x / 38.0f, 0.47f - y / 38.0f});
    }
    return pts;
}

Sdf Speaker() {
    return Union(Box({0.25f, 0.5f}, {0.08f, 0.11f}, 0.02f),
                 Polygon({{0.24f, 0.39f}, {0.47f, 0.2f}, {0.47f, 0.8f}, {0.24f, 0.61f}}, 0.02f));
}

Sdf Arrow(float angleDeg) {
    // Points right, then turned.
    std::vector<Vector2> pts = {{0.16f, 0.4f}, {0.5f, 0.4f}, {0.5f, 0.2f}, {0.86f, 0.5f},
                                {0.5f, 0.8f},  {0.5f, 0.6f}, {0.16f, 0.6f}};
    // With y down a positive angle turns clockwise: at 90 degrees the tip (0.86, 0.5) moves to
    // (0.5, 0.86), pointing down.
    float a = angleDeg * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
    for (Vector2& p : pts) {
        Vector2 d = p - Vector2{0.5f, 0.5f};
        p = {0.5f + d.x * cs - d.y * sn, 0.5f + d.x * sn + d.y * cs};
    }
    return Polygon(pts, 0.03f);
}

std::unique_ptr<Texture2D> Paint(SpriteShape shape) {
    const Color white = Color::white();
    // Shapes with a size or mipmap choice of their own return from this switch; the others go on
    // to the shared 128-texel painter below.
    switch (shape) {
        case SpriteShape::Square: {
            Painter p(4);
            // A constant distance of -1 is deep inside everywhere, so all texels are fully
            // covered.
            p.Fill([](Vector2) { return -1.0f; }, white);
            return p.Make(false);
        }
        case SpriteShape::RoundedRect: {
            Painter p(64);
            // The divisor is the image size, so the corner is exactly kSliceRadius texels; change
            // them together.
            const float r = float(SpriteImages::kSliceRadius) / 64.0f;
            p.Fill(Box({0.5f, 0.5f}, {0.5f, 0.5f}, r), white);
            return p.Make(false);
        }
        case SpriteShape::SoftShadow: {
            Painter p(64);
            // The blur reaches 0.18 past the box edge at 0.30, ending 0.48 from the centre, so the
            // shadow fades out before the border.
            p.Fill(Box({0.5f, 0.5f}, {0.30f, 0.30f}, 0.12f), Color(0, 0, 0, 1), 0.36f);
            return p.Make(false);
        }
        case SpriteShape::Circle: {
            Painter p(128);
            p.Fill(Circle({0.5f, 0.5f}, 0.49f), white);
            return p.Make(true);
        }
        case SpriteShape::Ring: {
            Painter p(128);
            p.Fill(Ring({0.5f, 0.5f}, 0.45f, 0.035f), white);
            return p.Make(true);
        }
        case SpriteShape::SoftDot: {
            Painter p(64);
            p.Fill(Circle({0.5f, 0.5f}, 0.2f), white, 0.55f);
            return p.Make(true);
        }
        default:
            break;
    }
    Painter p(128);
    switch (shape) {
        case SpriteShape::Coin:
            // The darker disc sits 0.05 lower and shows below the bright one as a rim.
            p.Fill(Circle({0.5f, 0.53f}, 0.45f), Color(0.78f, 0.45f, 0.05f, 1));
            p.Fill(Circle({0.5f, 0.48f}, 0.45f), Color(1.0f, 0.80f, 0.18f, 1));
            p.Fill(Ring({0.5f, 0.48f}, 0.33f, 0.025f), Color(0.88f, 0.58f, 0.06f, 1));
            p.Fill(Polygon(StarPoints({0.5f, 0.49f}, 0.2f, 0.09f), 0.01f), Color(0.93f, 0.62f, 0.08f, 1));
            p.Fill(Segment({0.27f, 0.3f}, {0.35f, 0.22f}, 0.03f), Color(1, 1, 1, 0.7f));
            break;
        case SpriteShape::Heart:
            p.Fill(Polygon(HeartPoints()), Color(0.93f, 0.22f, 0.32f, 1));
            p.Fill(Circle({0.33f, 0.33f}, 0.07f), Color(1, 1, 1, 0.55f));
            break;
        case SpriteShape::Person:
            p.Fill(Circle({0.5f, 0.3f}, 0.17f), white);
            // The second box cuts the rounded body off flat at y 0.91 and leaves its round
            // shoulders.
            p.Fill(Intersect(Box({0.5f, 0.82f}, {0.32f, 0.3f}, 0.2f), Box({0.5f, 0.71f}, {0.4f, 0.2f}, 0.0f)),
                   white);
            break;
        case SpriteShape::ZombieHead:
            p.Fill(Box({0.5f, 0.5f}, {0.38f, 0.42f}, 0.22f), Color(0.44f, 0.72f, 0.33f, 1));
            p.Fill(Box({0.5f, 0.2f}, {0.38f, 0.1f}, 0.1f), Color(0.30f, 0.50f, 0.22f, 1));
            p.Fill(Circle({0.36f, 0.47f}, 0.09f), white);
            p.Fill(Circle({0.65f, 0.45f}, 0.07f), white);
            p.Fill(Circle({0.37f, 0.48f}, 0.04f), Color(0.85f, 0.1f, 0.1f, 1));
            p.Fill(Circle({0.64f, 0.46f}, 0.03f), Color(0.85f, 0.1f, 0.1f, 1));
            p.Fill(Segment({0.34f, 0.72f}, {0.66f, 0.70f}, 0.03f), Color(0.15f, 0.22f, 0.1f, 1));
            for (float x : {0.42f, 0.5f, 0.58f})
                p.Fill(Segment({x, 0.66f}, {x, 0.76f}, 0.012f), Color(0.15f, 0.22f, 0.1f, 1));
            break;
        case SpriteShape::Lock:
            p.Fill(Subtract(Ring({0.5f, 0.38f}, 0.2f, 0.06f), Box({0.5f, 0.56f}, {0.4f, 0.16f}, 0)),
                   Color(0.75f, 0.78f, 0.82f, 1));
            p.Fill(Box({0.5f, 0.66f}, {0.3f, 0.24f}, 0.07f), Color(1.0f, 0.76f, 0.2f, 1));
            p.Fill(Union(Circle({0.5f, 0.62f}, 0.06f), Segment({0.5f, 0.62f}, {0.5f, 0.76f}, 0.03f)),
                   Color(0.45f, 0.3f, 0.05f, 1));
            break;
        case SpriteShape::Pause:
            p.Fill(Box({0.34f, 0.5f}, {0.1f, 0.3f}, 0.05f), white);
            p.Fill(Box({0.66f, 0.5f}, {0.1f, 0.3f}, 0.05f), white);
            break;
        case SpriteShape::Play:
            p.Fill(Polygon({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}, 0.04f), white);
            break;
        case SpriteShape::SoundOn:
            p.Fill(Speaker(), white);
            // The wedge opening to the right keeps only the part of each ring in front of the
            // speaker, as sound waves.
            for (float r : {0.16f, 0.3f})
                p.Fill(Intersect(Ring({0.48f, 0.5f}, r, 0.035f),
                                 Polygon({{0.5f, 0.5f}, {1.0f, 0.0f}, {1.0f, 1.0f}})),
                       white);
            break;
        case SpriteShape::SoundOff:
            p.Fill(Speaker(), white);
            p.Fill(Segment({0.6f, 0.36f}, {0.84f, 0.64f}, 0.04f), white);
            p.Fill(Segment({0.84f, 0.36f}, {0.6f, 0.64f}, 0.04f), white);
            break;
        case SpriteShape::ArrowLeft:
            p.Fill(Arrow(180), white);
            break;
        case SpriteShape::ArrowRight:
            p.Fill(Arrow(0), white);
            break;
        case SpriteShape::ArrowUp:
            p.Fill(Arrow(-90), white);
            break;
        case SpriteShape::ArrowDown:
            p.Fill(Arrow(90), white);
            break;
        case SpriteShape::Star:
            p.Fill(Polygon(StarPoints({0.5f, 0.55f}, 0.46f, 0.2f), 0.02f), Color(0.85f, 0.55f, 0.05f, 1));
            p.Fill(Polygon(StarPoints({0.5f, 0.52f}, 0.44f, 0.19f), 0.02f), Color(1.0f, 0.84f, 0.2f, 1));
            break;
        default:
            break;
    }
    return p.Make(true);
}

}  // namespace

// The match is exact, case included; `out` is left alone when the name is unknown.
bool SpriteShapeFromName(std::string_view name, SpriteShape& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = SpriteShape(i);
            return true;
        }
    return false;
}

const char* SpriteShapeName(SpriteShape shape) { return kNames[size_t(shape)]; }

// The pointer is never read: its type alone picks this overload.
const EnumTable& OutbreakEnumTable(SpriteShape*) {
    static const EnumTable table = [] {
        EnumTable t;
        for (size_t i = 0; i < kNames.size(); ++i) t.entries.emplace_back((long long)i, kNames[i]);
        return t;
    }();
    return table;
}

// Painting makes no GL calls, so this works without a context. The images are never dropped while
// the program runs, so callers may keep the reference.
Texture2D& SpriteImages::Get(SpriteShape shape) {
    static std::array<std::unique_ptr<Texture2D>, kNames.size()> images;
    auto& slot = images[size_t(shape)];
    if (!slot) slot = Paint(shape);
    return *slot;
}
