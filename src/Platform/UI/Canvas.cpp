/*
 * Works out the canvas scale from the current screen on each call, and keeps the canvas registered
 * with the UISystem, if the world has one, while it is enabled.
 */
#include "Platform/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/Screen.h"
#include "Platform/Core/World.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UISystem.h"

REGISTER_COMPONENT(Canvas);

// On a 2560×720 screen with the 1280×720 reference the ratios are 2 and 1: Expand gives 1, a match
// of 0.5 about 1.41.
float Canvas::scaleFactor() const {
    float w = float(Screen::width()) / std::max(1.0f, referenceResolution.x);
    float h = float(Screen::height()) / std::max(1.0f, referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(w, h);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blend in log space so that doubling one side and halving the other cancel out.
    return std::exp2(std::log2(w) * (1 - m) + std::log2(h) * m);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (auto* ui = World::Current().GetSubsystem<UISystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = World::Current().GetSubsystem<UISystem>()) ui->RemoveCanvas(*this);
}
