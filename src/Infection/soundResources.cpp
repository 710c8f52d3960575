/*
 * Loads the named clip and plays it through this object's audio source, adding a source when there
 * is none; a failed load is logged and plays nothing.
 */
#include "Infection/soundResources.h"

#include "Platform/Core/Log.h"
#include "Platform/Data/Resources.h"

REGISTER_COMPONENT(soundResources);

void soundResources::play(const std::string& str) {
    clip = Resources::Load<AudioClip>("sounds/" + str);
    PlayAudioClip();
}

void soundResources::PlayAudioClip() {
    if (!clip) {
        Log::Error("1");
        return;
    }
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) source = &gameObject().AddComponent<AudioSource>();
    EngineParts::Play(*source, clip);
}
