#pragma once
// The health bar over a zombie: shows the remaining share of health as a strip that shrinks towards its
// left end, for one second (game clock) after each change, and hides itself otherwise.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class HpBarUI : public Behaviour {
public:
    static constexpr float HideTime = 1.0f;

    void Start() override;
    void FixedUpdate() override;

    float Value() const { return _value; }
    // Shows the bar with v (clamped to 0..1) for HideTime.
    void SetValue(float v);
    // Keeps the bar unrotated whatever the zombie's heading.
    void LookCamera();

private:
    Ref<Transform> _bar;
    float _barOffset = 0;
    float _value = 1;
    float _time = 0;
};
