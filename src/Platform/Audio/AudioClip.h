#pragma once
// A sound decoded into the output's format, loaded by resource path:
//   AudioClip* clip = Resources::Load<AudioClip>("sounds/bite");   // Resources/sounds/bite.wav or .ogg
// Loaded clips are kept for the program. A path with no file gives null; a file that cannot be
// decoded gives null with an error line naming it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Data/Resources.h"

struct Mix_Chunk;

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a WAV or OGG file; null (with an error line) when it cannot.
    static std::unique_ptr<AudioClip> FromFile(const std::filesystem::path& file);

    // The file's name without folder and extension ("bite").
    const std::string& name() const { return name_; }
    // The path it was loaded by ("sounds/bite"); empty for a file outside the resource folders.
    const std::string& resourcePath() const { return resourcePath_; }
    float length() const;  // seconds
    // Unique for the program's lifetime; lets a source notice that its clip was unloaded.
    uint64_t id() const { return id_; }

    // The decoded samples, shared with whatever still plays them.
    const std::shared_ptr<Mix_Chunk>& chunk() const { return chunk_; }

    // The live clip with this id, or null once it has been unloaded.
    static AudioClip* Find(uint64_t id);

private:
    AudioClip(std::string name, std::shared_ptr<Mix_Chunk> chunk);
    std::string name_;
    std::string resourcePath_;
    std::shared_ptr<Mix_Chunk> chunk_;
    uint64_t id_ = 0;
};

template <>
struct ResourceLoader<AudioClip> {
    static std::vector<std::string> extensions() { return {".wav", ".ogg"}; }
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file) {
        return AudioClip::FromFile(file);
    }
};
