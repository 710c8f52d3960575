/*
 * Derives the button's state and tint afresh from its fields and two pointer flags, and runs what
 * a click is bound to. Listeners run from copies, so one may change the list while it is being
 * called.
 */
#include "Platform/UI/Button.h"

#include "Platform/UI/Graphic.h"

REGISTER_COMPONENT(Button);

void ClickEvent::Invoke() const {
    auto copy = listeners;
    for (auto& f : copy)
        if (f) f();
}

Button::State Button::state() const {
    if (!IsInteractable()) return State::Disabled;
    // A press dragged off the button shows as Normal, and as Pressed again if the pointer returns
    // while pressed_ is still set.
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Button::tint() const {
    switch (state()) {
        case State::Disabled:
            return disabledColor;
        case State::Pressed:
            return pressedColor;
        case State::Highlighted:
            return highlightedColor;
        default:
            return normalColor;
    }
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Button::Click() {
    // A binding may destroy or disable this button; the rest of the click still happens.
    auto bindings = onClickBindings;
    ClickEvent listeners = onClick;
    for (const EventBinding& b : bindings) b.Invoke();
    listeners.Invoke();
}

// Otherwise a button disabled in mid-press would still count as pressed when enabled again.
void Button::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}
