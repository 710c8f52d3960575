#include "Platform/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/Resources.h"

REGISTER_COMPONENT(AudioSource);

namespace {

std::map<std::string, int, std::less<>>& PlayCounts() {
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

void CountPlay(const std::string& path) {
    int& n = PlayCounts()[path];
    if (n++ == 0) Log::Info("audio: first play of " + path);
}

}  // namespace

int AudioSource::PlayCount(const std::string& path) {
    auto it = PlayCounts().find(path);
    return it == PlayCounts().end() ? 0 : it->second;
}

void AudioSource::ResetPlayCounts() { PlayCounts().clear(); }

AudioClip* AudioSource::clip() {
    // Data (or a clone) may have changed the path since the clip was taken.
    if (!resolved_ || resolvedPath_ != clipPath_) {
        resolved_ = true;
        resolvedPath_ = clipPath_;
        AudioClip* c = clipPath_.empty() ? nullptr : Resources::Load<AudioClip>(clipPath_);
        if (!c && !clipPath_.empty())
            Log::Error("AudioSource on " + gameObject().name + ": no clip \"" + clipPath_ + "\"");
        clipId_ = c ? c->id() : 0;
    }
    return clipId_ ? AudioClip::Find(clipId_) : nullptr;
}

void AudioSource::SetClip(AudioClip* c) {
    // Clips loaded by path keep their path, so clones of this object find the same clip.
    clipPath_ = c ? c->resourcePath() : std::string();
    clipId_ = c ? c->id() : 0;
    resolvedPath_ = clipPath_;
    resolved_ = true;
}

void AudioSource::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    AudioDevice::SetVolume(channel_, handle(), volume_);
}

void AudioSource::Play() {
    ++playRequests_;
    // A switched-off source stays silent: nothing would stop it again when its object goes.
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on " + gameObject().name + " is disabled and cannot play");
        return;
    }
    AudioClip* c = clip();
    if (!c) return;
    std::shared_ptr<Mix_Chunk> chunk = c->chunk();
    // This source's own sound is about to be replaced, so it does not count against the cap.
    if (maxCopies > 0 && AudioDevice::CopiesPlaying(chunk.get(), handle(), channel_) >= maxCopies) return;
    CountPlay(c->resourcePath());
    // A new sound on this source replaces the one it plays.
    playing_ = std::move(chunk);
    channel_ = AudioDevice::Play(handle(), channel_, playing_.get(), loop_, std::clamp(volume_, 0.0f, 1.0f));
    if (channel_ < 0) playing_.reset();
}

void AudioSource::Stop() {
    AudioDevice::Stop(channel_, handle());
    channel_ = -1;
    playing_.reset();
}

bool AudioSource::isPlaying() const { return AudioDevice::IsPlaying(channel_, handle()); }

void AudioSource::OnEnable() {
    if (playOnAwake && (clipId_ || !clipPath_.empty())) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }
