#pragma once
// Plays a sound effect named in the scene data: bind Play to a button with the sound's name
// ("click") and it plays Resources/Sounds/<name> on this object's audio source.
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class AudioClip;

class PlaySound : public Behaviour {
public:
    // The clip loaded by the last Play; null when that name had none.
    AudioClip* _clip = nullptr;

    static void Reflect(Fields<PlaySound>& f) { f.Method("Play", &PlaySound::Play); }

    // A sound still playing on the source is replaced; a missing one logs its path and plays nothing.
    void Play(const std::string& str);
};
