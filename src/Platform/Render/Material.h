#pragma once
// How a surface looks: colour, glow, transparency and an optional procedural texture. Materials are
// shared between renderers; Renderer::material() makes a renderer its own copy before changing it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "Platform/Math/Math.h"

enum class ProceduralTexture { None, Stripes, Checker, Windows };
bool ProceduralTextureFromName(std::string_view name, ProceduralTexture& out);

class Material {
public:
    Material();
    explicit Material(Color c) : Material() { color = c; }
    static std::shared_ptr<Material> Create(Color c = Color::white()) { return std::make_shared<Material>(c); }
    std::shared_ptr<Material> Clone() const;

    Color color = Color::white();
    Color emissionColor = Color::black();
    // Blended and drawn after the opaque scene; also when color.a is below 1.
    bool transparent = false;
    // Skips lighting and shadows (markers, effects).
    bool unlit = false;
    ProceduralTexture texture = ProceduralTexture::None;
    Color textureColor = Color(0.2f, 0.2f, 0.25f, 1);  // the pattern's second colour
    float textureScale = 4;  // repetitions across the mesh's texture coordinates
    float smoothness = 0.25f;

    bool isTransparent() const { return transparent || color.a < 0.999f; }
    uint64_t id() const { return id_; }

private:
    uint64_t id_;
};
