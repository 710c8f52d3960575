#include "Platform/Render/Material.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_nextMaterial{1};
}

Material::Material() : id_(g_nextMaterial++) {}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->id_ = g_nextMaterial++;
    return copy;
}

bool ProceduralTextureFromName(std::string_view name, ProceduralTexture& out) {
    if (name == "none") out = ProceduralTexture::None;
    else if (name == "stripes") out = ProceduralTexture::Stripes;
    else if (name == "checker") out = ProceduralTexture::Checker;
    else if (name == "windows") out = ProceduralTexture::Windows;
    else return false;
    return true;
}
