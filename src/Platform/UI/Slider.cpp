#include "Platform/UI/Slider.h"

#include "Platform/UI/RectTransform.h"

void Slider::SetValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(std::isfinite(v) ? v : lo, lo, hi);
    bool changed = v != value_;
    value_ = v;
    Apply();
    if (changed) {
        auto copy = onValueChanged;
        for (auto& f : copy)
            if (f) f(v);
    }
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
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
