#pragma once
// A clickable element. A click is a press and a release of the pointer over the same button while
// it is interactable; dragging off before releasing cancels it. The target graphic is tinted by
// the button's state. Scene data binds clicks with "onClick" (EventBindings, called first); code
// adds listeners to onClick.
#include <functional>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/EventBinding.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"
#include "Platform/UI/Graphic.h"  // the registered target graphic needs the whole class

struct ClickEvent {
    std::vector<std::function<void()>> listeners;
    void AddListener(std::function<void()> f) { listeners.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners.clear(); }
    // Listeners added during the call wait for the next click.
    void Invoke() const;
};

class Button : public Behaviour {
public:
    static constexpr const char* TypeName = "Button";

    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Color normalColor = Color::white();
    Color highlightedColor = Color(0.94f, 0.94f, 0.94f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.6f, 0.6f, 0.6f, 0.55f);
    Ref<Graphic> targetGraphic;  // none: the first graphic on the object
    std::vector<EventBinding> onClickBindings;
    ClickEvent onClick;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    State state() const;
    Color tint() const;
    Graphic* target() const;
    // What a click does: the data bindings in order, then the code listeners.
    void Click();

    void OnDisable() override;

    static void Reflect(Fields<Button>& f) {
        f("interactable", &Button::interactable)("normalColor", &Button::normalColor);
        f("highlightedColor", &Button::highlightedColor)("pressedColor", &Button::pressedColor);
        f("disabledColor", &Button::disabledColor)("targetGraphic", &Button::targetGraphic);
        f("onClick", &Button::onClickBindings);
    }

private:
    friend class UISystem;
    bool hovered_ = false;
    bool pressed_ = false;
};
