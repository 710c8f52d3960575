#pragma once
// Plays one sound at a time for its object. Play starts the clip from its beginning and replaces
// whatever this source was playing; disabling or destroying the source stops it, and a disabled source
// (or one on an inactive object) does not play. The clip is set in
// code (SetClip) or in data by resource path ("clip": "Sounds/click", loaded when first needed).
// playOnAwake starts the clip whenever the source becomes enabled on an active object.
//
// maxCopies caps how many copies of one clip sound at once across all sources: a Play beyond it is
// dropped, so a crowd of effects that each play their clip when they appear never piles up into a roar.
// Every Play that sounds is counted per clip path (PlayCount), so headless runs can tell what was heard;
// the first play of each clip in a run is logged ("audio: first play of <path>").
//
// Data fields: clip (resource path), volume (0..1), loop, playOnAwake, maxCopies (0: no cap).
// Bindable methods: Play, Stop.
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class AudioClip;
struct Mix_Chunk;

class AudioSource : public Behaviour {
public:
    static constexpr const char* TypeName = "AudioSource";

    // The clip, or null (none set, the path names no clip, or the clip was unloaded).
    AudioClip* clip();
    void SetClip(AudioClip* clip);
    // The resource path the clip came from (empty for none).
    const std::string& clipPath() const { return clipPath_; }
    // Names the clip by resource path; it loads when first needed.
    void SetClipPath(std::string path) { clipPath_ = std::move(path); }

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }  // takes effect at the next Play
    bool playOnAwake = true;
    int maxCopies = kDefaultMaxCopies;
    static constexpr int kDefaultMaxCopies = 4;

    // How often Play started the clip at this resource path since the last reset.
    static int PlayCount(const std::string& path);
    static void ResetPlayCounts();

    void Play();
    void Stop();
    bool isPlaying() const;
    // How often Play was asked for, silent or not, for debugging and tests.
    int playRequests() const { return playRequests_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(Fields<AudioSource>& f) {
        f("clip", &AudioSource::clipPath_)("volume", &AudioSource::volume_)("loop", &AudioSource::loop_);
        f("playOnAwake", &AudioSource::playOnAwake)("maxCopies", &AudioSource::maxCopies);
        f.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
    }

private:
    int playRequests_ = 0;
    std::string clipPath_;
    float volume_ = 1;
    bool loop_ = false;

    uint64_t clipId_ = 0;       // the clip set or loaded for clipPath_
    std::string resolvedPath_;  // clipPath_ as it was when clipId_ was taken
    bool resolved_ = false;
    std::shared_ptr<Mix_Chunk> playing_;  // keeps the samples alive while they play
    int channel_ = -1;
};
