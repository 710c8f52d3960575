#pragma once
// Plays a sound effect by name from "sounds/" through the audio source of its own object; one
// source serves every call, so a new sound cuts off the last.
#include <string>

#include "Infection/EngineParts.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class soundResources : public Behaviour {
public:
    void play(const std::string& str);
    void PlayAudioClip();

    // The clip the last play loaded (none when that load failed).
    AudioClip* loadedClip() const { return clip; }

    static void Reflect(Fields<soundResources>& f) {
        f.Method("play", &soundResources::play).Method("PlayAudioClip", &soundResources::PlayAudioClip);
    }

private:
    AudioClip* clip = nullptr;
};
