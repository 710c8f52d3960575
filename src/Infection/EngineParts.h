#pragma once
// The presentation parts the Infection behaviours drive: the characters' animator, the audio source
// and its clips, and the virtual joystick. Every call the behaviours make goes through these helpers,
// which take a missing part as nothing to do.
#include <string>

#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Physics/CharacterController.h"  // the joystick's registered target needs the whole class
#include "Platform/UI/VirtualJoystick.h"

class GameObject;

// What the Infection behaviours ask of those parts.
namespace EngineParts {

void SetTrigger(Animator* ani, const std::string& name);
void SetBool(Animator* ani, const std::string& name, bool value);
void SetInteger(Animator* ani, const std::string& name, int value);

// The joystick component on obj (the object tagged "Joystick"); null when it has none.
VirtualJoystick* Joystick(GameObject* obj);
void SetJoystickActive(GameObject* obj, bool on);
bool JoystickActive(GameObject* obj);
void SetMoveSpeed(GameObject* obj, float speed);
float MoveSpeed(GameObject* obj);

// Gives the source the clip and plays it from the start.
void Play(AudioSource& source, AudioClip* clip);
AudioClip* SourceClip(AudioSource& source);

}  // namespace EngineParts
