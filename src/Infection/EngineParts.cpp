/*
 * Forwards the behaviours' requests to the engine components, checking animator pointers and
 * joystick lookups for null first. The joystick functions look the component up again through
 * Joystick() on each call, so no pointer is kept here that could go stale.
 */
#include "Infection/EngineParts.h"

namespace EngineParts {

void SetTrigger(Animator* ani, const std::string& name) {
    if (ani) ani->SetTrigger(name);
}

void SetBool(Animator* ani, const std::string& name, bool value) {
    if (ani) ani->SetBool(name, value);
}

void SetInteger(Animator* ani, const std::string& name, int value) {
    if (ani) ani->SetInteger(name, value);
}

VirtualJoystick* Joystick(GameObject* obj) { return obj ? obj->GetComponent<VirtualJoystick>() : nullptr; }

void SetJoystickActive(GameObject* obj, bool on) {
    VirtualJoystick* j = Joystick(obj);
    if (!j) return;
    if (on)
        j->Activate();
    else
        j->Deactivate();
}

bool JoystickActive(GameObject* obj) {
    VirtualJoystick* j = Joystick(obj);
    return j && j->activated();
}

void SetMoveSpeed(GameObject* obj, float speed) {
    if (VirtualJoystick* j = Joystick(obj)) j->SetMoveSpeed(speed);
}

// Without a joystick the speed reads 0, just as JoystickActive reads false.
float MoveSpeed(GameObject* obj) {
    VirtualJoystick* j = Joystick(obj);
    return j ? j->MoveSpeed : 0;
}

// The clip goes in first, because Play() takes whatever clip the source holds.
void Play(AudioSource& source, AudioClip* clip) {
    source.SetClip(clip);
    source.Play();
}

AudioClip* SourceClip(AudioSource& source) { return source.clip(); }

}  // namespace EngineParts
