#pragma once
// Base of the visible UI elements. A graphic that is a raycast target takes the pointer: it makes
// the pointer "over the interface" and is where button presses land.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"
#include "Platform/UI/RectTransform.h"

class Batch2D;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The element's RectTransform (added on first use when the object has none).
    RectTransform& rectTransform();
    void Awake() override;

    // Draws into the screen batch; `pixels` is the element's screen rectangle (origin top left,
    // y down) and tint the button state's colour.
    virtual void Draw(Batch2D& batch, const Rect& pixels, float scale, Color tint) = 0;
    // The parts of `pixels` that Draw would cover fully opaquely, so nothing under them need be
    // drawn; none unless a graphic knows better.
    virtual void OpaqueRects(const Rect& pixels, float scale, Color tint, std::vector<Rect>& out) const {
        (void)pixels, (void)scale, (void)tint, (void)out;
    }

    // Whether what the element shows changed since NoteLook (the fields are written directly, so the
    // interface compares them before it reuses its layout).
    virtual bool LookChanged() const { return !(color == seenColor_) || raycastTarget != seenRaycastTarget_; }
    virtual void NoteLook() {
        seenColor_ = color;
        seenRaycastTarget_ = raycastTarget;
    }

    static void Reflect(Fields<Graphic>& f) {
        f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget);
    }

private:
    Color seenColor_;
    bool seenRaycastTarget_ = false;
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
