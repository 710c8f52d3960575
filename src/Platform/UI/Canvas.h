#pragma once
// The root of a screen-space UI. Its scaler fits the reference resolution to the screen by blending
// the width and height ratios (match 0.5: the geometric mean of both).
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Canvas : public Behaviour {
public:
    static constexpr const char* TypeName = "Canvas";

    int sortingOrder = 0;  // higher draws over lower and takes the pointer first
    Vector2 referenceResolution = {1280, 720};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 size() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Canvas>& f) {
        f("sortingOrder", &Canvas::sortingOrder)("referenceResolution", &Canvas::referenceResolution);
        f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }
};
