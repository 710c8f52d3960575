/*
 * SetValue resizes the strip and sets the time at which it hides; FixedUpdate switches the object
 * off once the game clock has passed that time, and until then keeps it unrotated.
 */
#include "Scripts/Game/UI/HpBarUI.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/SpriteRenderer.h"

REGISTER_COMPONENT(HpBarUI);

void HpBarUI::Start() {
    _bar = transform().Find("Bar");
    auto* sprite = _bar ? _bar->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    if (sprite)
        _barOffset = sprite->sprite.width() / 2;
    else
        Log::Error("");
    // Hidden at the first step that runs later.
    _time = Time::time();
}

void HpBarUI::FixedUpdate() {
    if (_time < Time::time()) {
        gameObject().SetActive(false);
        return;
    }
    LookCamera();
}

void HpBarUI::SetValue(float v) {
    _time = Time::time() + HideTime;
    gameObject().SetActive(true);
    _value = Mathf::Clamp01(v);
    Transform* bar = _bar.get();
    if (!bar) return;
    bar->SetLocalScale({_value, 1, 0});
    // Shifting left by the half width lost keeps the left end in place: with an offset of 40 and a
    // value of 0.25 the strip moves to -30.
    bar->SetLocalPosition({-(1 - _value) * _barOffset, 0, 0});
}

void HpBarUI::LookCamera() { transform().SetRotation(Quaternion::identity()); }
