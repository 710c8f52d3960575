#pragma once
// The presentation parts the Infection behaviours drive: the characters' animator, the audio source
// and its clips, and the virtual joystick. Until the engine's own modules are in the tree, small
// stand-ins of the same names serve (they keep the parameters, play nothing and drive nothing), so
// scenes and templates written for the real components load today. Every call the behaviours make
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
class Animator : public Behaviour {
public:
    static constexpr const char* TypeName = "Animator";
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const { return bools_.contains(name) && bools_.at(name); }
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const { return ints_.contains(name) ? ints_.at(name) : 0; }
    void SetTrigger(const std::string& name) { ++triggers_[name]; }

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, int> triggers_;
};
#endif

#if __has_include("Platform/Audio/AudioSource.h")
#include "Platform/Audio/AudioSource.h"
#define OUTBREAK_HAS_AUDIO 1
#if __has_include("Platform/Audio/AudioClip.h")
#include "Platform/Audio/AudioClip.h"
#endif
#else
#include <filesystem>
#include <memory>
#include <vector>
// A sound loaded by resource path (the stand-in keeps only where it came from).
class AudioClip {
public:
    std::string name;
};
template <class T>
struct ResourceLoader;
template <>
struct ResourceLoader<AudioClip> {
    static std::vector<std::string> extensions() { return {".wav", ".ogg"}; }
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file) {
        auto clip = std::make_unique<AudioClip>();
        clip->name = file.stem().string();
        return clip;
    }
};
class AudioSource : public Behaviour {
public:
    static constexpr const char* TypeName = "AudioSource";
    AudioClip* clip = nullptr;
    void Play() {}
};
#endif

#if __has_include("Platform/Input/VirtualJoystick.h")
#include "Platform/Input/VirtualJoystick.h"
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
