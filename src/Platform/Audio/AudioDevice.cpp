/*
 * Opens the mixer output on first use and shares its channels among owners identified by handles.
 * Play picks a channel and records its owner; later calls pass both back and do nothing if the
 * channel has since gone to another owner. The owners list must keep one entry per allocated mixer
 * channel, since it is indexed by channel number.
 */
#include "Platform/Audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"

namespace {

struct State {
    bool open = false;
    bool exitHookSet = false;
    float master = 1;
    std::vector<Handle> owners;  // per mixer channel
};
State& state() {
    static State s;
    return s;
}

int ToMixerVolume(float v) {
    // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool TryOpen(const char* forcedDriver) {
    // SDL reads the hint while initialising audio, so it has to be set first.
    if (forcedDriver) SDL_SetHint(SDL_HINT_AUDIODRIVER, forcedDriver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no output driver (") + SDL_GetError() + ")");
        return false;
    }
    // No format changes allowed: SDL converts for the device, our chunks keep one format.
    if (Mix_OpenAudioDevice(AudioDevice::kFrequency, AUDIO_S16SYS, AudioDevice::kChannels, 1024, nullptr,
                            0) != 0) {
        Log::Warning(std::string("audio: cannot open the output (") + Mix_GetError() + ")");
        // Undoes the initialisation above, so that another attempt can choose a different driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void CloseAtExit() { AudioDevice::Close(); }

// Prefers a silent channel nobody owns, then any silent one, whose old owner thereby loses it. If
// all are busy the pool grows: with 32 playing it becomes 64 and channel 32, the first new one, is
// returned.
int FreeChannel() {
    State& s = state();
    int n = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < n; ++ch)
        if (!s.owners[ch].generation && !Mix_Playing(ch)) return ch;
    // A finished channel whose owner no longer plays on it is free too.
    for (int ch = 0; ch < n; ++ch)
        if (!Mix_Playing(ch)) return ch;
    int grown = std::max(16, n * 2);
    Mix_AllocateChannels(grown);
    s.owners.resize(grown);
    return n;
}

}  // namespace

namespace AudioDevice {

bool Open() {
    State& s = state();
    if (s.open) return true;
    const char* env = std::getenv("SDL_AUDIODRIVER");
    bool ok = false;
    // A driver named in the environment is the only one tried, with no fallback to the dummy
    // driver.
    if (env && *env)
        ok = TryOpen(nullptr);
    else if (Application::isHeadless())
        ok = TryOpen("dummy");
    else
        ok = TryOpen(nullptr) || TryOpen("dummy");
    // Failure is not remembered, so the next call tries again.
    if (!ok) {
        Log::Error("audio: no sound output; the game runs silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    s.open = true;
    int n = Mix_AllocateChannels(32);
    s.owners.assign(n, Handle{});
    // Applies a master volume that was set before the output was open.
    Mix_MasterVolume(ToMixerVolume(s.master));
    if (!s.exitHookSet) {
        s.exitHookSet = true;
        std::atexit(CloseAtExit);
    }
    return true;
}

bool isOpen() { return state().open; }

void Close() {
    State& s = state();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Drops a forced driver, so that opening again starts with a free choice.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    s.owners.clear();
    s.open = false;
}

std::string driver() {
    if (!state().open) return {};
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

void ApplyMasterVolume(float volume) {
    State& s = state();
    s.master = std::clamp(volume, 0.0f, 1.0f);
    if (s.open) Mix_MasterVolume(ToMixerVolume(s.master));
}

bool Owns(int channel, Handle owner) {
    const State& s = state();
    return s.open && channel >= 0 && channel < static_cast<int>(s.owners.size()) && owner.generation &&
           s.owners[channel] == owner;
}

int CopiesPlaying(const Mix_Chunk* chunk, Handle owner, int channel) {
    const State& s = state();
    if (!s.open || !chunk) return 0;
    int n = 0;
    for (int ch = 0; ch < static_cast<int>(s.owners.size()); ++ch) {
        // The owner's own channel is left out because Play would reuse it, replacing that copy.
        if (ch == channel && Owns(ch, owner)) continue;
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) ++n;
    }
    return n;
}

int Play(Handle owner, int previousChannel, Mix_Chunk* chunk, bool loop, float volume) {
    if (!chunk || !Open()) return -1;
    State& s = state();
    // An owner playing again reuses its channel, which cuts off its previous sound.
    int ch = Owns(previousChannel, owner) ? previousChannel : FreeChannel();
    Mix_HaltChannel(ch);
    Mix_Volume(ch, ToMixerVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Error(std::string("audio: cannot play (") + Mix_GetError() + ")");
        s.owners[ch] = Handle{};
        return -1;
    }
    s.owners[ch] = owner;
    return ch;
}

// Ownership outlasts the sound until the channel is reused or stopped, so the mixer has to be
// asked as well.
bool IsPlaying(int channel, Handle owner) { return Owns(channel, owner) && Mix_Playing(channel); }

void Stop(int channel, Handle owner) {
    if (!Owns(channel, owner)) return;
    Mix_HaltChannel(channel);
    state().owners[channel] = Handle{};
}

void SetVolume(int channel, Handle owner, float volume) {
    if (Owns(channel, owner)) Mix_Volume(channel, ToMixerVolume(volume));
}

}  // namespace AudioDevice
