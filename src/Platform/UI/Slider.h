#pragma once
// A bar that shows a value between its limits: the fill rectangle spans that fraction of the
// slider, the handle sits at its end. Interactable sliders follow the pointer while it is held on
// them (the press must land on a raycast target of the slider or below it).
#include <functional>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/EventBinding.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/PointerHandler.h"

class RectTransform;

class Slider : public Behaviour, public PointerHandler {
public:
    static constexpr const char* TypeName = "Slider";

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // A bound method that takes a float receives the new value (whatever argument the file gives).
    std::vector<EventBinding> onValueChangedBindings;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void Awake() override;
    // Places the fill and the handle for the current value.
    void Apply();

    void OnPointerDown(Vector2 position) override { Follow(position); }
    void OnDrag(Vector2 position) override { Follow(position); }
    void OnPointerUp(Vector2) override {}

    static void Reflect(Fields<Slider>& f) {
        f("minValue", &Slider::minValue)("maxValue", &Slider::maxValue)("value", &Slider::value_);
        f("wholeNumbers", &Slider::wholeNumbers)("interactable", &Slider::interactable);
        f("fillRect", &Slider::fillRect)("handleRect", &Slider::handleRect);
        f("onValueChanged", &Slider::onValueChangedBindings);
    }

private:
    float Clamped(float v) const;
    void Follow(Vector2 screen);
    float value_ = 0;
};
