#pragma once
// The one sound output of the program (SDL2_mixer). It opens on first use: the driver named by
// SDL_AUDIODRIVER when set, SDL's "dummy" driver in headless runs, else the system's default with
// "dummy" as the fallback, so a machine without sound still runs the game silently. The output
// format never changes (44.1 kHz, 16-bit, stereo), so clips decoded once stay playable across a
// close and reopen (tests switch to the disk driver that way).
//
// Mixer channels are handed to audio sources; a channel remembers the source that owns it, so a
// source that lost its channel to another one never stops someone else's sound.
#include <string>

#include "Platform/Core/Object.h"

struct Mix_Chunk;

namespace AudioDevice {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;

// Opens the output if it is not open; false when no driver at all could be opened.
bool Open();
bool isOpen();
// Stops every sound and closes the output (the next Open picks the driver again).
void Close();
// The SDL driver in use ("disk", "dummy", "pulseaudio", …), empty when closed.
std::string driver();

// Master gain 0..1 applied to everything mixed.
void ApplyMasterVolume(float volume);

// Starts chunk on a channel owned by owner (its previous channel when it still owns it, so a new
// sound replaces the old one); -1 when the output is closed or the mixer refuses.
int Play(Handle owner, int previousChannel, Mix_Chunk* chunk, bool loop, float volume);
bool Owns(int channel, Handle owner);
// Channels sounding chunk now, leaving out channel when owner still owns it (its sound is about to go).
int CopiesPlaying(const Mix_Chunk* chunk, Handle owner, int channel);
bool IsPlaying(int channel, Handle owner);
void Stop(int channel, Handle owner);
void SetVolume(int channel, Handle owner, float volume);

}  // namespace AudioDevice
