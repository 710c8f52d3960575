#pragma once
// A picture: one of the procedural sprites, tinted. Rounded rectangles are nine-sliced so their
// corners keep their radius at any size; Filled shows fillAmount of the picture (bars, timers).
#include "Platform/Render/Sprite.h"
#include "Platform/UI/Graphic.h"

class Image : public Graphic {
public:
    static constexpr const char* TypeName = "Image";

    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteShape sprite = SpriteShape::Square;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;         // 0..1
    float cornerRadius = 16;      // canvas units, for rounded rectangles
    bool preserveAspect = false;  // fit square icons inside the rectangle

    void Draw(Batch2D& batch, const Rect& pixels, float scale, Color tint) override;
    void OpaqueRects(const Rect& pixels, float scale, Color tint, std::vector<Rect>& out) const override;
    bool LookChanged() const override;
    void NoteLook() override;

    static void Reflect(Fields<Image>& f) {
        f("sprite", &Image::sprite)("imageType", &Image::type)("fillMethod", &Image::fillMethod);
        f("fillAmount", &Image::fillAmount)("cornerRadius", &Image::cornerRadius)("preserveAspect",
                                                                                  &Image::preserveAspect);
    }

private:
    struct Look {
        SpriteShape sprite = SpriteShape::Square;
        Type type = Type::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        float fillAmount = 0;
        float cornerRadius = 0;
        bool preserveAspect = false;
        bool operator==(const Look&) const = default;
    };
    Look Current() const { return {sprite, type, fillMethod, fillAmount, cornerRadius, preserveAspect}; }
    Look seen_;
};
REFLECT_ENUM(Image::Type, Simple, Filled);
REFLECT_ENUM(Image::FillMethod, Horizontal, Vertical, Radial360);

// A whole sprite in a pixel rectangle (origin top left); nine-sliced shapes keep corners of
// cornerPixels.
void DrawSprite(Batch2D& batch, const Sprite& sprite, const Rect& pixels, float cornerPixels, Color color);
