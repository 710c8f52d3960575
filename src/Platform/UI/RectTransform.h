#pragma once
// Placement of a UI element inside its parent's rectangle: anchors (fractions of the parent), a
// pivot (fraction of itself), the pivot's offset from the anchors, and the size beyond the anchors'
// span. Units are the canvas's reference units (1280×720 scaled to the screen by the Canvas). The
// object's local scale (x, y) stretches the rectangle about the pivot, and its children with it; text
// keeps its font size, and a negative scale counts as 0.
#include <optional>

#include "Platform/Core/Component.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower left corner
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class Canvas;

class RectTransform : public Component {
public:
    static constexpr const char* TypeName = "RectTransform";

    Vector2 anchorMin = {0.5f, 0.5f};
    Vector2 anchorMax = {0.5f, 0.5f};
    Vector2 pivot = {0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta = {100, 100};

    // This element's rectangle around its pivot, in canvas units (x, y are negative for a centred pivot).
    Rect rect() const;
    // In the canvas's units, origin at the canvas's lower left.
    Rect canvasRect() const;
    // Where this element sits inside a parent rectangle given in canvas units.
    Rect RectIn(const Rect& parent) const;
    // In screen pixels, origin at the bottom left (as Input reports the pointer).
    Rect screenRect() const;

    // Anchors spanning the parent with no margin.
    void Stretch();
    // Anchored at one point of the parent (both anchors there) with the given size and offset.
    void Place(Vector2 anchor, Vector2 position, Vector2 size, std::optional<Vector2> pivotAt = std::nullopt);
    void SetSizeWithCurrentAnchors(Vector2 size);

    Canvas* canvas() const;
    float scaleFactor() const;

    static void Reflect(Fields<RectTransform>& f) {
        f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)(
            "pivot", &RectTransform::pivot);
        f("anchoredPosition", &RectTransform::anchoredPosition)("sizeDelta", &RectTransform::sizeDelta);
    }
};
