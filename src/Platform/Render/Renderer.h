#pragma once
// Base of everything the renderer draws. A renderer draws while it is enabled on an active object;
// `enabled` is the show/hide switch the game flips. bounds() is the world-space box it covers.
#include <memory>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Bounds.h"
#include "Platform/Render/Material.h"

class RenderSystem;

class Renderer : public Behaviour {
public:
    static constexpr const char* TypeName = "Renderer";

    // The look scene data gives ("material"); becomes sharedMaterial when the renderer is enabled
    // and none was set in code.
    MaterialDesc materialDesc;
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material: copied from the shared one on first use, so changing it
    // leaves other renderers alone.
    Material& material();
    void SetColor(Color c) { material().color = c; }
    // The material drawn with: sharedMaterial, or the one of materialDesc.
    Material& drawMaterial();

    virtual Bounds bounds() const = 0;
    // What the render system draws it as: meshes are batched and cast shadows, the rest are flat.
    enum class Kind { Mesh, SkinnedMesh, Sprite, Line };
    virtual Kind kind() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Renderer>& f) {
        f("material", &Renderer::materialDesc)("castShadows", &Renderer::castShadows);
        f("receiveShadows", &Renderer::receiveShadows);
    }

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    int slot_ = -1;
    const Material* own_ = nullptr;  // the copy material() made, while it is still the one in use
};
