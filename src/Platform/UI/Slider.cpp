/*
 * Funnels value changes, from code or from the pointer through Follow, into SetValue, which limits
 * and stores the value, moves the fill and handle, and then notifies if it changed.
 */
#include "Platform/UI/Slider.h"

#include "Platform/UI/RectTransform.h"

REGISTER_COMPONENT(Slider);

namespace {
// An unknown component or method gives false, and the binding then keeps its own argument.
bool TakesFloat(const EventBinding& b) {
    const TypeInfo* type = Reflection::FindType(b.component);
    const DataMethod* m = type ? Reflection::FindMethod(*type, b.method) : nullptr;
    return m && m->arg == ArgKind::Float;
}
}  // namespace

float Slider::Clamped(float v) const {
    // The limits may be given in either order; NaN or infinity becomes the lower one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Awake() {
    // The loaded value is limited and shown without notifying anyone.
    value_ = Clamped(value_);
    Apply();
}

void Slider::SetValue(float v) {
    v = Clamped(v);
    bool changed = v != value_;
    value_ = v;
    Apply();
    if (!changed) return;
    // Copies, because a callback may change these lists while they are being walked.
    auto bindings = onValueChangedBindings;
    auto listeners = onValueChanged;
    for (EventBinding b : bindings) {
        if (TakesFloat(b)) b.argument = v;
        b.Invoke();
    }
    for (auto& f : listeners)
        if (f) f(v);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // Equal limits would divide by zero. Reversed ones work: from 10 to 0, a value of 8 gives -2 /
    // -10 = 0.2.
    return std::fabs(span) < 1e-6f ? 0.0f : Mathf::Clamp01((value_ - minValue) / span);
}

void Slider::Apply() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, f->anchorMin.y};
        f->anchorMax = {t, f->anchorMax.y};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, h->anchorMin.y};
        h->anchorMax = {t, h->anchorMax.y};
    }
}

void Slider::Follow(Vector2 screen) {
    if (!interactable || !isActiveAndEnabled()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->screenRect();
    if (r.width <= 0) return;
    SetNormalizedValue(Mathf::Clamp01((screen.x - r.x) / r.width));
}
