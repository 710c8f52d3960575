#pragma once
// How a surface looks: colour, glow, transparency and an optional procedural texture. Materials are
// shared between renderers; Renderer::material() makes a renderer its own copy before changing it.
// Scene data describes a material as a MaterialDesc; equal descriptions share one Material, so
// a crowd made from one template draws in one instanced call.
#include <cstdint>
#include <memory>
#include <string_view>

#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

enum class ProceduralTexture { None, Stripes, Checker, Windows };
bool ProceduralTextureFromName(std::string_view name, ProceduralTexture& out);

// Data names: "none", "stripes", "checker", "windows".
inline const EnumTable& OutbreakEnumTable(ProceduralTexture*) {
    static const EnumTable table = MakeEnumTable("none, stripes, checker, windows", {0, 1, 2, 3});
    return table;
}

struct MaterialDesc {
    Color color = Color::white();
    Color emissionColor = Color::black();
    // Blended and drawn after the opaque scene; also when color.a is below 1.
    bool transparent = false;
    // Skips lighting and shadows (markers, effects).
    bool unlit = false;
    ProceduralTexture texture = ProceduralTexture::None;
    Color textureColor = Color(0.2f, 0.2f, 0.25f, 1);  // the pattern's second colour
    float textureScale = 4;                            // repetitions across the mesh's texture coordinates
    float smoothness = 0.25f;

    bool operator==(const MaterialDesc&) const = default;
    static void Reflect(Fields<MaterialDesc>& f) {
        f("color", &MaterialDesc::color)("emissive", &MaterialDesc::emissionColor);
        f("transparent", &MaterialDesc::transparent)("unlit", &MaterialDesc::unlit);
        f("texture", &MaterialDesc::texture)("textureColor", &MaterialDesc::textureColor);
        f("textureScale", &MaterialDesc::textureScale)("smoothness", &MaterialDesc::smoothness);
    }
};

class Material : public MaterialDesc {
public:
    Material();
    explicit Material(Color c) : Material() { color = c; }
    explicit Material(const MaterialDesc& d) : MaterialDesc(d), id_(NewId()) {}
    static std::shared_ptr<Material> Create(Color c = Color::white()) {
        return std::make_shared<Material>(c);
    }
    // The one material of a description (made on first use, kept while anything holds it).
    static std::shared_ptr<Material> Shared(const MaterialDesc& desc);
    std::shared_ptr<Material> Clone() const;

    bool isTransparent() const { return transparent || color.a < 0.999f; }
    uint64_t id() const { return id_; }

private:
    static uint64_t NewId();
    uint64_t id_;
};
