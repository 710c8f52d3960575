#pragma once
// The root of a screen-space UI. Its scaler fits the reference resolution to the screen by blending
// the width and height ratios (match 0.5: the geometric mean of both). In Expand mode the match is not
// used: the scale is the smaller ratio, so the whole reference area always fits on the screen and the
// canvas only grows beyond it, across on wide screens and downwards on upright ones; a layout drawn
// for the reference never overlaps or leaves the screen, from 4:3 to 21:9 and on a phone held upright.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Canvas : public Behaviour {
public:
    static constexpr const char* TypeName = "Canvas";
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    int sortingOrder = 0;  // higher draws over lower and takes the pointer first
    Vector2 referenceResolution = {1280, 720};
    float matchWidthOrHeight = 0.5f;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in canvas units.
    Vector2 size() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Canvas>& f) {
        f("sortingOrder", &Canvas::sortingOrder)("referenceResolution", &Canvas::referenceResolution);
        f("matchWidthOrHeight", &Canvas::matchWidthOrHeight)("screenMatchMode", &Canvas::screenMatchMode);
    }
};

REFLECT_ENUM(Canvas::ScreenMatchMode, MatchWidthOrHeight, Expand);
