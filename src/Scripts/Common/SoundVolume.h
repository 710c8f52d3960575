#pragma once
// The game's one knob on the output volume: 0 mutes everything the game plays, 1 is full volume.
namespace SoundVolume {
void SetMaster(float volume);
float Master();
}  // namespace SoundVolume
