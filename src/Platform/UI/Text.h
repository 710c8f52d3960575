#pragma once
// A label: UTF-8 text (Chinese and English), size in canvas units, colour, alignment inside its
// rectangle, line breaks ("\n" and wrapping at the rectangle's width) and an optional outline. The
// picture is made once per distinct string and look, so an unchanged label costs nothing.
#include <memory>
#include <string>

#include "Platform/UI/Graphic.h"
#include "Platform/UI/TextRasterizer.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
REFLECT_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
             LowerCenter, LowerRight);

class Text : public Graphic {
public:
    static constexpr const char* TypeName = "Text";

    Text() { raycastTarget = false; }  // labels let the pointer through unless asked otherwise

    std::string text;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    bool outline = false;
    Color outlineColor = Color(0, 0, 0, 0.6f);
    float outlineWidth = 2;  // canvas units

    std::string dumpText() const override { return text; }
    void Draw(Batch2D& batch, const Rect& pixels, float scale, Color tint) override;

    // The style the label draws with at a canvas scale (tests and layout).
    TextStyle StyleAt(float scale, const Rect& pixels) const;

    bool LookChanged() const override;
    void NoteLook() override;

    static void Reflect(Fields<Text>& f) {
        f("text", &Text::text)("fontSize", &Text::fontSize)("alignment", &Text::alignment)("wrap",
                                                                                           &Text::wrap);
        f("lineSpacing", &Text::lineSpacing)("outline", &Text::outline)("outlineColor", &Text::outlineColor);
        f("outlineWidth", &Text::outlineWidth);
    }

private:
    struct Look {
        std::string text;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false;
        float lineSpacing = 0;
        bool outline = false;
        Color outlineColor;
        float outlineWidth = 0;
    };
    bool SameLook(const Look& l) const;
    Look seen_;
    TextStyle last_;
    std::shared_ptr<Texture2D> picture_;
};
