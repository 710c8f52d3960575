/*
 * Animates alpha, scale and place from values captured once. Awake must run before the first Play,
 * because Apply overwrites the authored state; each Apply computes from the captured values, so
 * replays do not drift.
 */
#include "Scripts/Common/UITween.h"

#include <algorithm>

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"

REGISTER_COMPONENT(UITween);

namespace {

void CollectGraphics(Transform& t, std::vector<Graphic*>& out) {
    for (Graphic* g : t.gameObject().GetComponents<Graphic>()) out.push_back(g);
    for (int i = 0; i < t.childCount(); ++i) CollectGraphics(*t.GetChild(i), out);
}

// Fast at first, slow at the end: 0.5 gives 0.75.
float Ease(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

void UITween::Awake() {
    std::vector<Graphic*> found;
    CollectGraphics(transform(), found);
    for (Graphic* g : found) graphics_.push_back({g, g->color.a});
    if (auto* rt = GetComponent<RectTransform>()) home_ = rt->anchoredPosition;
    scale_ = transform().localScale();
}

void UITween::OnEnable() { Play(); }

void UITween::Play() {
    elapsed_ = 0;
    done_ = false;
    // Sets the starting pose at once instead of leaving the old one until the next Update.
    Apply(0);
}

float UITween::progress() const {
    // Without a duration the motion is a single jump once Delay has passed, and the division below
    // is avoided.
    if (Duration <= 0) return elapsed_ >= Delay ? 1.0f : 0.0f;
    return std::clamp((elapsed_ - Delay) / Duration, 0.0f, 1.0f);
}

void UITween::Update() {
    if (done_) return;
    elapsed_ += Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float t = progress();
    Apply(t);
    if (t < 1) return;
    done_ = true;
    if (HideAtEnd) gameObject().SetActive(false);
}

void UITween::Apply(float t) {
    const float e = Ease(t);
    // Alpha follows plain time, while scale and place use the eased value. With From 2 and To 0,
    // an opaque graphic stays at full strength until t = 0.5.
    const float alpha = From + (To - From) * t;
    for (Tinted& g : graphics_)
        if (g.graphic) g.graphic->color.a = std::clamp(g.alpha * alpha, 0.0f, 1.0f);
    const float s = FromScale + (1 - FromScale) * e;
    transform().SetLocalScale({scale_.x * s, scale_.y * s, scale_.z});
    if (auto* rt = GetComponent<RectTransform>())
        rt->anchoredPosition = home_ + Offset + (EndOffset - Offset) * e;
}
