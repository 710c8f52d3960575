/*
 * Resolves an element's rectangle by recursion: canvasRect climbs the parents to a root canvas or
 * the bare screen, and Within places each level inside the one above. rect and screenRect are
 * derived from that result. Nothing is cached, so a call sees the current fields but repeats the
 * whole climb.
 */
#include "Platform/UI/RectTransform.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/UI/Canvas.h"

REGISTER_COMPONENT(RectTransform);

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

float RectTransform::scaleFactor() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

namespace {
// With the default fields in a 1280×720 parent, both anchors fall on (640, 360) and the result is
// {590, 310, 100, 100}. A horizontal scale of 0.5 makes it 50 wide from x = 615, the pivot staying
// put.
Rect Within(const RectTransform& t, const Rect& p) {
    Vector2 amin{p.x + p.width * t.anchorMin.x, p.y + p.height * t.anchorMin.y};
    Vector2 amax{p.x + p.width * t.anchorMax.x, p.y + p.height * t.anchorMax.y};
    Vector2 size = amax - amin + t.sizeDelta;
    // The object's scale stretches the element about its pivot (a bar filled by its horizontal scale).
    const Vector3 k = t.transform().localScale();
    size = {size.x * std::max(k.x, 0.0f), size.y * std::max(k.y, 0.0f)};
    Vector2 at{amin.x + (amax.x - amin.x) * t.pivot.x + t.anchoredPosition.x,
               amin.y + (amax.y - amin.y) * t.pivot.y + t.anchoredPosition.y};
    return {at.x - size.x * t.pivot.x, at.y - size.y * t.pivot.y, size.x, size.y};
}
}  // namespace

Rect RectTransform::RectIn(const Rect& parent) const { return Within(*this, parent); }

Rect RectTransform::canvasRect() const {
    const Transform* parent = transform().parent();
    // The parent is tried before the canvas, so a canvas nested under a RectTransform is placed
    // like any other element.
    if (RectTransform* p = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr)
        return Within(*this, p->canvasRect());
    // A root canvas spans the screen; a stray element is placed in the screen's pixels.
    if (Canvas* c = GetComponent<Canvas>()) return {0, 0, c->size().x, c->size().y};
    return Within(*this, {0, 0, float(Screen::width()), float(Screen::height())});
}

Rect RectTransform::rect() const {
    Rect r = canvasRect();
    return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    float s = scaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size, std::optional<Vector2> pivotAt) {
    anchorMin = anchorMax = anchor;
    // By default the pivot follows the anchor: anchor (1, 1) with no offset puts the element's top
    // right corner on the parent's.
    pivot = pivotAt.value_or(anchor);
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 size) {
    Rect r = canvasRect();
    // sizeDelta excludes the anchors' span, so only the difference is added: at scale 1, going
    // from 200 to 300 wide adds 100.
    sizeDelta = sizeDelta + (size - r.size());
}
