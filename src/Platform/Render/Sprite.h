#pragma once
// Procedural sprites: drawn once on the CPU (anti-aliased signed distances), shared by the UI and by
// world-space sprite renderers. White shapes take their colour from the widget's tint.
#include <memory>
#include <string_view>

#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Texture2D;

enum class SpriteShape {
    Square,
    RoundedRect,  // nine-sliced; the corner radius scales with the widget's cornerRadius
    Circle,
    Ring,
    SoftShadow,  // a blurred rounded rectangle for drop shadows, nine-sliced
    SoftDot,     // particles
    Coin,
    Heart,
    Person,
    ZombieHead,
    Lock,
    Pause,
    Play,
    SoundOn,
    SoundOff,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Star,
};
bool SpriteShapeFromName(std::string_view name, SpriteShape& out);
const char* SpriteShapeName(SpriteShape shape);

// Data names in lower camel case: "roundedRect", "zombieHead", "soundOff", "arrowLeft", …
const EnumTable& OutbreakEnumTable(SpriteShape*);

struct Sprite {
    SpriteShape shape = SpriteShape::Square;
    Vector2 size = {1, 1};  // local units for world sprites (a health bar's strip is 1 wide)
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool nineSliced() const { return shape == SpriteShape::RoundedRect || shape == SpriteShape::SoftShadow; }
    bool operator==(const Sprite&) const = default;
    static void Reflect(Fields<Sprite>& f) { f("shape", &Sprite::shape)("size", &Sprite::size); }
};

namespace SpriteImages {
// The shared image of a shape (built on first use).
Texture2D& Get(SpriteShape shape);
// Texels from the edge of a nine-sliced image to its stretchable middle, and the corner radius they hold.
constexpr int kSliceBorder = 32;
constexpr int kSliceRadius = 24;
}  // namespace SpriteImages
