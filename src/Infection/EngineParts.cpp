#include "Infection/EngineParts.h"

#include <type_traits>

#include "Platform/Data/Reflect.h"

#ifndef OUTBREAK_HAS_ANIMATOR
REGISTER_COMPONENT(Animator);
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const { return bools_.contains(name) && bools_.at(name); }
void Animator::SetInteger(const std::string& name, int value) { ints_[name] = value; }
int Animator::GetInteger(const std::string& name) const { return ints_.contains(name) ? ints_.at(name) : 0; }
void Animator::SetTrigger(const std::string& name) { ++triggers_[name]; }
#endif
#ifndef OUTBREAK_HAS_JOYSTICK
REGISTER_COMPONENT(VirtualJoystick);
void VirtualJoystick::Update() {}  // the stand-in drives nothing
#endif

namespace EngineParts {

void SetTrigger(Animator* ani, const std::string& name) {
    if (!ani) return;
    ani->SetTrigger(name);
    if (onTrigger) onTrigger(*ani, name);
}

void SetBool(Animator* ani, const std::string& name, bool value) {
    if (ani) ani->SetBool(name, value);
}

void SetInteger(Animator* ani, const std::string& name, int value) {
    if (ani) ani->SetInteger(name, value);
}

namespace {

// The joystick is reached through whichever shape the engine gives it.
template <class J>
void Activate(J& j, bool on) {
    if constexpr (requires {
                      j.Activate();
                      j.Deactivate();
                  }) {
        if (on)
            j.Activate();
        else
            j.Deactivate();
    } else if constexpr (requires { j.SetActivated(on); }) {
        j.SetActivated(on);
    } else {
        j.activated = on;
    }
}

template <class J>
bool Activated(const J& j) {
    if constexpr (requires { bool(j.activated()); })
        return j.activated();
    else if constexpr (requires { bool(j.isActivated()); })
        return j.isActivated();
    else
        return j.activated;
}

template <class J>
void SetSpeed(J& j, float speed) {
    if constexpr (requires { j.SetMoveSpeed(speed); })
        j.SetMoveSpeed(speed);
    else
        j.MoveSpeed = speed;
}

template <class J>
float Speed(const J& j) {
    if constexpr (requires { float(j.moveSpeed()); })
        return j.moveSpeed();
    else
        return j.MoveSpeed;
}

}  // namespace

VirtualJoystick* Joystick(GameObject* obj) { return obj ? obj->GetComponent<VirtualJoystick>() : nullptr; }

void SetJoystickActive(GameObject* obj, bool on) {
    if (VirtualJoystick* j = Joystick(obj)) Activate(*j, on);
}

bool JoystickActive(GameObject* obj) {
    VirtualJoystick* j = Joystick(obj);
    return j && Activated(*j);
}

void SetMoveSpeed(GameObject* obj, float speed) {
    if (VirtualJoystick* j = Joystick(obj)) SetSpeed(*j, speed);
}

float MoveSpeed(GameObject* obj) {
    VirtualJoystick* j = Joystick(obj);
    return j ? Speed(*j) : 0;
}

void Play(AudioSource& source, AudioClip* clip) {
    source.SetClip(clip);
    source.Play();
    if (onPlay) onPlay(source, clip);
}

AudioClip* SourceClip(AudioSource& source) { return source.clip(); }

}  // namespace EngineParts
