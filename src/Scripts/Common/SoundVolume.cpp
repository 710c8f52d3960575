/*
 * Holds one volume value, clamped to 0 to 1, for callers to read.
 */
#include "Scripts/Common/SoundVolume.h"

#include <algorithm>

namespace {
float master = 1;
}

void SoundVolume::SetMaster(float volume) { master = std::clamp(volume, 0.0f, 1.0f); }

float SoundVolume::Master() { return master; }
