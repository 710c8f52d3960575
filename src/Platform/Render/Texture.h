#pragma once
// An RGBA image kept on the CPU (premultiplied alpha) and uploaded to the GPU when first drawn or
// after a change. Headless runs build the pixels and never upload.
#include <cstdint>
#include <vector>

class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height, std::vector<uint8_t> rgba, bool mipmaps = false);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

    // The GL texture name, uploading first when needed; only with a current GL context.
    unsigned glName();
    void ReleaseGpu();

    // Every texture upload since start (the stats overlay and benchmarks read it).
    static uint64_t uploadCount();
    // Forgets every GPU copy, before the GL context goes away.
    static void ReleaseAllGpu();

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool mipmaps_ = false;
    bool dirty_ = true;
    unsigned name_ = 0;
};
