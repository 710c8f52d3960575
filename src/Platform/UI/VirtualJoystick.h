#pragma once
// The on-screen stick of the lower left: a press on it (its own raycast target) and a drag move the
// knob up to `radius` canvas units from the centre; WASD, the arrow keys and a gamepad's left stick
// do the same without a touch. While activated it drives `target` (a CharacterController) at
// MoveSpeed along the input turned by the camera's heading, turns the target to face where it goes
// and lets it fall under gravity. It fades to `idleAlpha` when untouched and hides when deactivated.
//
// Events, in this order for a drag: touch start, move start, … touch release, move end. Each is a
// list of data bindings ("onTouchStart", "onMoveStart", "onTouchRelease", "onMoveEnd") followed by
// the code listeners of touchStart, moveStart, touchRelease, moveEnd.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/EventBinding.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/PointerHandler.h"

class CharacterController;
class RectTransform;
class Graphic;

class VirtualJoystick : public Behaviour, public PointerHandler {
public:
    static constexpr const char* TypeName = "VirtualJoystick";

    float MoveSpeed = 5;
    Ref<CharacterController> target;
    Ref<Transform> cameraTransform;  // none: the main camera; without one, input x → world x, y → z
    Ref<RectTransform> knob;         // none: the child named "Knob"
    float radius = 70;               // canvas units the knob may travel
    float deadZone = 0.15f;          // fraction of the radius
    float turnSpeed = 720;           // degrees per second; 0 turns at once
    bool keyboard = true;
    bool gamepad = true;
    float idleAlpha = 0.45f;
    std::vector<EventBinding> onTouchStart, onMoveStart, onTouchRelease, onMoveEnd;
    ClickEvent touchStart, moveStart, touchRelease, moveEnd;

    void Activate();
    void Deactivate();
    bool activated() const { return activated_; }
    void SetMoveSpeed(float speed) { MoveSpeed = speed; }

    // The input this frame: x right, y up, length 0..1 (0 inside the dead zone).
    Vector2 direction() const { return direction_; }
    bool touching() const { return touching_; }
    bool moving() const { return moving_; }
    // Where the last frame's movement went, in the world (length MoveSpeed while moving).
    Vector3 worldVelocity() const { return worldVelocity_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(Vector2 position) override;
    void OnDrag(Vector2 position) override;
    void OnPointerUp(Vector2 position) override;

    static void Reflect(Fields<VirtualJoystick>& f) {
        f("MoveSpeed", &VirtualJoystick::MoveSpeed)("target", &VirtualJoystick::target);
        f("cameraTransform", &VirtualJoystick::cameraTransform)("knob", &VirtualJoystick::knob);
        f("radius", &VirtualJoystick::radius)("deadZone", &VirtualJoystick::deadZone);
        f("turnSpeed", &VirtualJoystick::turnSpeed)("keyboard", &VirtualJoystick::keyboard);
        f("gamepad", &VirtualJoystick::gamepad)("idleAlpha", &VirtualJoystick::idleAlpha);
        f("onTouchStart", &VirtualJoystick::onTouchStart)("onMoveStart", &VirtualJoystick::onMoveStart);
        f("onTouchRelease", &VirtualJoystick::onTouchRelease)("onMoveEnd", &VirtualJoystick::onMoveEnd);
        f.Method("Activate", &VirtualJoystick::Activate).Method("Deactivate", &VirtualJoystick::Deactivate);
        f.Method("SetMoveSpeed", &VirtualJoystick::SetMoveSpeed);
    }

private:
    void Fire(const std::vector<EventBinding>& bindings, const ClickEvent& listeners);
    void Release();
    void SetInput(Vector2 input);
    Vector2 KeysAndStick() const;
    Vector3 ToWorld(Vector2 input) const;
    void Drive(float dt);
    void Fade(float dt);
    RectTransform* knobRect();

    bool activated_ = true;
    bool touching_ = false;
    bool moving_ = false;
    Vector2 drag_;       // canvas units from the centre, clamped to the radius
    Vector2 direction_;  // this frame's input
    Vector3 worldVelocity_;
    float alpha_ = 1;
    struct Tinted {
        Ref<Graphic> graphic;
        float alpha;
    };
    std::vector<Tinted> tinted_;
};
