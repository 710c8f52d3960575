/*
 * Decodes sound files into shared sample buffers and keeps an id lookup of the clips that exist.
 * FromFile opens the output, decodes, and then fills in the resource path. The constructor enters
 * each clip in the lookup and the destructor removes it, so Find returns null for a clip that is
 * gone.
 */
#include "Platform/Audio/AudioClip.h"

#include <SDL_mixer.h>

#include <unordered_map>

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Log.h"

namespace {
std::unordered_map<uint64_t, AudioClip*>& liveClips() {
    static std::unordered_map<uint64_t, AudioClip*> clips;
    return clips;
}
uint64_t nextId = 1;

// ".../Resources/sounds/bite.wav" → "sounds/bite": what follows the last Resources folder.
std::string ResourcePathOf(const std::filesystem::path& file) {
    std::filesystem::path rel;
    bool found = false;
    for (const auto& part : file.parent_path()) {
        if (part == "Resources") {
            // A later Resources folder starts the path over:
            // "Resources/a/Resources/sounds/bite.wav" gives "sounds/bite".
            rel.clear();
            found = true;
        } else if (found) {
            rel /= part;
        }
    }
    if (!found) return {};
    return (rel / file.stem()).generic_string();
}
}  // namespace

AudioClip::AudioClip(std::string name, std::shared_ptr<Mix_Chunk> chunk)
    : name_(std::move(name)), chunk_(std::move(chunk)), id_(nextId++) {
    liveClips()[id_] = this;
}

AudioClip::~AudioClip() { liveClips().erase(id_); }

AudioClip* AudioClip::Find(uint64_t id) {
    auto it = liveClips().find(id);
    return it == liveClips().end() ? nullptr : it->second;
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file) {
    // Decoding converts to the output's format, which needs the output open.
    if (!AudioDevice::Open()) {
        Log::Error("audio: cannot load " + file.string() + " without a sound output");
        return nullptr;
    }
    Mix_Chunk* raw = Mix_LoadWAV(file.string().c_str());
    if (!raw) {
        Log::Error("audio: cannot decode " + file.string() + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    // Mix_FreeChunk is the deleter, so the samples are freed when the last holder lets go, which
    // may be after the clip itself is destroyed.
    auto clip = std::unique_ptr<AudioClip>(
        new AudioClip(file.stem().string(), std::shared_ptr<Mix_Chunk>(raw, Mix_FreeChunk)));
    clip->resourcePath_ = ResourcePathOf(file);
    return clip;
}

float AudioClip::length() const {
    if (!chunk_) return 0;
    // Two bytes per 16-bit sample, for each channel; alen counts bytes.
    constexpr int bytesPerFrame = AudioDevice::kChannels * 2;
    return static_cast<float>(chunk_->alen / bytesPerFrame) / AudioDevice::kFrequency;
}
