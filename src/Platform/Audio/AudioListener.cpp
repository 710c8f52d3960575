/*
 * Holds the one process-wide master gain and passes each new value straight on to the mixer.
 */
#include "Platform/Audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Data/Reflect.h"

REGISTER_COMPONENT(AudioListener);

namespace {
float masterVolume = 1;
}

float AudioListener::volume() { return masterVolume; }

void AudioListener::SetVolume(float v) {
    // Infinity fails the finite test too, so it mutes instead of clamping to 1.
    masterVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    AudioDevice::ApplyMasterVolume(masterVolume);
}
