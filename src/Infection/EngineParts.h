#pragma once
// The presentation parts the Infection behaviours drive: the characters' animator, the audio source
// and its clips, and the virtual joystick. Until the engine's animator and joystick are in the tree,
// small stand-ins of the same names serve (they keep the parameters and drive nothing), so scenes
// and templates written for the real components load today. Every call the behaviours make
// goes through the helpers at the end, which adapt to either and let tests listen in.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "Platform/Core/Behaviour.h"

#if __has_include("Platform/Animation/Animator.h")
#include "Platform/Animation/Animator.h"
#define OUTBREAK_HAS_ANIMATOR 1
#elif __has_include("Platform/Render/Animator.h")
#include "Platform/Render/Animator.h"
#define OUTBREAK_HAS_ANIMATOR 1
#else
// Stand-in members are defined out of line on purpose: should the engine's own class arrive under
// another header, the two definitions collide at link time instead of mixing silently.
class Animator : public Behaviour {
public:
    static constexpr const char* TypeName = "Animator";
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, int> triggers_;
};
#endif

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"

#if __has_include("Platform/UI/VirtualJoystick.h")
#include "Platform/UI/VirtualJoystick.h"
#include "Platform/Physics/CharacterController.h"  // the joystick's registered target needs the whole class
#define OUTBREAK_HAS_JOYSTICK 1
#elif __has_include("Platform/UI/VirtualJoystick.h")
#include "Platform/UI/VirtualJoystick.h"
#define OUTBREAK_HAS_JOYSTICK 1
#else
class VirtualJoystick : public Behaviour {
public:
    static constexpr const char* TypeName = "VirtualJoystick";
    bool activated = true;
    float MoveSpeed = 5;
    void Update() override;
};
#endif

class GameObject;

// What the Infection behaviours ask of those parts. Tests set the listeners to see what was asked.
namespace EngineParts {

inline std::function<void(const Animator&, std::string_view trigger)> onTrigger;
inline std::function<void(const AudioSource&, const AudioClip*)> onPlay;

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
