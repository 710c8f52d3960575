/*
 * Keeps the pixels on the CPU and makes the GPU copy on demand: SetPixels only marks the image
 * dirty, and glName uploads it when it is dirty or has no GL name. Textures with a GPU copy are
 * listed in one shared set, so ReleaseAllGpu can drop them together; they upload again at the next
 * glName.
 */
#include "Platform/Render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <unordered_set>

namespace {
uint64_t g_uploads = 0;
std::unordered_set<Texture2D*>& Uploaded() {
    static std::unordered_set<Texture2D*> set;
    return set;
}
}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba, bool mipmaps)
    : width_(width), height_(height), pixels_(std::move(rgba)), mipmaps_(mipmaps) {}

Texture2D::~Texture2D() { ReleaseGpu(); }

void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    dirty_ = true;
}

unsigned Texture2D::glName() {
    // This path binds nothing, while an upload leaves the texture bound; callers must not count on
    // either.
    if (!dirty_ && name_) return name_;
    if (!name_) glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Rows are packed without gaps. An alignment of 8 left by other code would read a 3-texel row
    // of 12 bytes as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.empty() ? nullptr : pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
    ++g_uploads;
    Uploaded().insert(this);
    return name_;
}

void Texture2D::ReleaseGpu() {
    if (!name_) return;
    glDeleteTextures(1, &name_);
    name_ = 0;
    dirty_ = true;
    Uploaded().erase(this);
}

uint64_t Texture2D::uploadCount() { return g_uploads; }

void Texture2D::ReleaseAllGpu() {
    // Works on a copy, because ReleaseGpu erases from the set being walked.
    auto all = Uploaded();
    for (Texture2D* t : all) t->ReleaseGpu();
}
