/*
 * Turns a touch drag, or keys and a gamepad stick, into one input vector per Update and walks a
 * character with it. The pointer callbacks store the clamped drag and the touching flag and fire
 * the touch events. Update then picks the source and runs SetInput, Drive and Fade in that order,
 * because Drive and Fade read the direction and moving flag that SetInput stores. Awake has to
 * come first, since Fade tints the graphics gathered there.
 */
#include "Platform/UI/VirtualJoystick.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"

REGISTER_COMPONENT(VirtualJoystick);

void VirtualJoystick::Awake() {
    // Each graphic's own alpha is kept so that Fade can multiply it: 0.8 at an idleAlpha of 0.45
    // shows as 0.36.
    tinted_.clear();
    auto collect = [&](GameObject& g) {
        for (const auto& c : g.components())
            if (auto* gr = dynamic_cast<Graphic*>(c.get()))
                tinted_.push_back({Ref<Graphic>(gr), gr->color.a});
    };
    collect(gameObject());
    // A knob that is this same object is left out, or its graphics would be listed twice.
    if (RectTransform* k = knobRect(); k && &k->gameObject() != &gameObject()) collect(k->gameObject());
    alpha_ = activated_ ? idleAlpha : 0.0f;
    Fade(0);
}

RectTransform* VirtualJoystick::knobRect() {
    if (RectTransform* k = knob.get()) return k;
    if (Transform* t = transform().Find("Knob")) return t->gameObject().GetComponent<RectTransform>();
    return nullptr;
}

void VirtualJoystick::Fire(const std::vector<EventBinding>& bindings, const ClickEvent& listeners) {
    // Handlers run from copies, so one that edits the bindings does not upset the loop over them.
    auto copy = bindings;
    ClickEvent calls = listeners;
    for (const EventBinding& b : copy) b.Invoke();
    calls.Invoke();
}

void VirtualJoystick::Activate() { activated_ = true; }

void VirtualJoystick::Deactivate() {
    if (!activated_) return;
    // Cleared before the events fire, so their handlers already see activated() as false.
    activated_ = false;
    Release();
    SetInput({});
}

void VirtualJoystick::OnDisable() {
    Release();
    SetInput({});
}

void VirtualJoystick::OnPointerDown(Vector2 position) {
    if (!activated_ || touching_) return;
    touching_ = true;
    Fire(onTouchStart, touchStart);
    OnDrag(position);
}

void VirtualJoystick::OnDrag(Vector2 position) {
    if (!touching_) return;
    auto* rt = GetComponent<RectTransform>();
    float scale = rt ? rt->scaleFactor() : 1.0f;
    Vector2 centre = rt ? rt->screenRect().center() : Vector2();
    // Screen pixels become canvas units: at scale 2, a press 200 pixels right of the centre is 100
    // units, which a radius of 70 then cuts to 70.
    Vector2 d = (position - centre) / std::max(scale, 1e-6f);
    float len = d.magnitude();
    if (len > radius && len > 0) d = d * (radius / len);
    drag_ = d;
}

void VirtualJoystick::OnPointerUp(Vector2) { Release(); }

void VirtualJoystick::Release() {
    // The knob recentres in any case, but the release event fires once per touch, however many of
    // pointer up, Deactivate and OnDisable follow.
    drag_ = {};
    if (!touching_) return;
    touching_ = false;
    Fire(onTouchRelease, touchRelease);
}

Vector2 VirtualJoystick::KeysAndStick() const {
    Vector2 v;
    if (keyboard) {
        if (Input::GetKey("D") || Input::GetKey("Right")) v.x += 1;
        if (Input::GetKey("A") || Input::GetKey("Left")) v.x -= 1;
        if (Input::GetKey("W") || Input::GetKey("Up")) v.y += 1;
        if (Input::GetKey("S") || Input::GetKey("Down")) v.y -= 1;
    }
    // D and W together give (1, 1), shortened to about (0.71, 0.71) so diagonals are no faster.
    // Opposite keys cancel out, which lets the gamepad take over.
    if (v.magnitude() > 1) v = v / v.magnitude();
    if (gamepad && v.magnitude() < 1e-6f) v = Input::gamepadLeftStick();
    return v;
}

void VirtualJoystick::SetInput(Vector2 input) {
    const bool was = moving_;
    // The new state is stored before the events fire, so handlers read this frame's direction; an
    // event fires only when moving starts or stops.
    direction_ = input;
    moving_ = input.magnitude() > 1e-6f;
    if (!was && moving_) Fire(onMoveStart, moveStart);
    if (was && !moving_) Fire(onMoveEnd, moveEnd);
}

Vector3 VirtualJoystick::ToWorld(Vector2 input) const {
    const Transform* cam = cameraTransform.get();
    if (!cam)
        if (Camera* c = Camera::main()) cam = &c->transform();
    Vector3 forward = Vector3::forward(), right = Vector3::right();
    if (cam) {
        Vector3 f = cam->forward();
        f.y = 0;
        // Looking straight down: the camera's up is its heading.
        if (f.magnitude() < 1e-4f) f = Vector3(cam->up().x, 0, cam->up().z);
        if (f.magnitude() > 1e-4f) {
            forward = f.normalized();
            // A quarter turn to the right on the ground: forward (0, 0, 1) gives right (1, 0, 0).
            right = Vector3(forward.z, 0, -forward.x);
        }
    }
    return right * input.x + forward * input.y;
}

void VirtualJoystick::Drive(float dt) {
    worldVelocity_ = {};
    CharacterController* cc = target.get();
    if (!cc || !cc->isActiveAndEnabled()) return;
    Vector3 dir = moving_ ? ToWorld(direction_) : Vector3::zero();
    // Only the heading of the input counts here: a half-pushed stick still walks at full
    // MoveSpeed.
    if (dir.magnitude() > 1e-6f) dir = dir.normalized();
    worldVelocity_ = dir * MoveSpeed;
    // Called with zero velocity too, so the target keeps falling while the stick rests.
    cc->SimpleMove(worldVelocity_);
    if (MoveSpeed > 0 && dir.magnitude() > 0) {
        Transform& t = cc->transform();
        Quaternion want = Quaternion::LookRotation(dir);
        // At 720 degrees per second, a frame of 1/60 s turns it by at most 12 degrees.
        t.SetRotation(turnSpeed <= 0 ? want : Quaternion::RotateTowards(t.rotation(), want, turnSpeed * dt));
    }
}

void VirtualJoystick::Fade(float dt) {
    const float want = !activated_ ? 0.0f : (touching_ || moving_) ? 1.0f : idleAlpha;
    // Four units of alpha per second: from 0.45 to 1 takes about 0.14 s. A dt of zero just applies
    // the current alpha.
    const float step = dt * 4.0f;
    alpha_ = dt <= 0 ? alpha_ : alpha_ < want ? std::min(want, alpha_ + step) : std::max(want, alpha_ - step);
    if (!activated_ && dt <= 0) alpha_ = 0;
    for (Tinted& t : tinted_)
        if (Graphic* g = t.graphic.get()) g->color.a = t.alpha * alpha_;
    if (RectTransform* k = knobRect(); k && k != GetComponent<RectTransform>()) k->anchoredPosition = drag_;
}

void VirtualJoystick::Update() {
    const float dt = Time::deltaTime();
    if (!activated_) {
        Fade(Time::unscaledDeltaTime());
        return;
    }
    Vector2 input;
    if (touching_) {
        // Scaled to 0..1: with radius 70 and deadZone 0.15, a drag under 10.5 units counts as no
        // input.
        input = radius > 0 ? drag_ / radius : Vector2();
        if (input.magnitude() < deadZone) input = {};
    } else {
        input = KeysAndStick();
    }
    SetInput(input);
    Drive(dt);
    // Unscaled time keeps the fade going while game time is slowed or stopped.
    Fade(Time::unscaledDeltaTime());
}
