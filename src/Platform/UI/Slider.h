#pragma once
// A bar that shows a value between its limits: the fill rectangle spans that fraction of the
// slider. Interactable sliders follow the pointer while it is held on them.
#include <functional>
#include <vector>

#include "Platform/Core/Behaviour.h"

class RectTransform;

class Slider : public Behaviour {
public:
    static constexpr const char* TypeName = "Slider";

    float minValue = 0;
    float maxValue = 1;
    bool interactable = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    float normalizedValue() const;

    void Awake() override { Apply(); }
    // Places the fill and the handle for the current value.
    void Apply();

private:
    float value_ = 0;
};
