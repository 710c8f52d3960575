/*
 * Loads a sound by name and plays it through this object's audio source, adding a source the first
 * time if there is none.
 */
#include "Scripts/Common/PlaySound.h"

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/Resources.h"

REGISTER_COMPONENT(PlaySound);

void PlaySound::Play(const std::string& str) {
    const std::string path = "Sounds/" + str;
    _clip = Resources::Load<AudioClip>(path);
    if (!_clip) {
        Log::Error(path);
        return;
    }
    AudioSource* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        source = &gameObject().AddComponent<AudioSource>();
        // Playback is to start only through the call below.
        source->playOnAwake = false;
    }
    source->SetClip(_clip);
    source->Play();
}
