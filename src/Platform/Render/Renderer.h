#pragma once
// Base of everything the renderer draws. A renderer draws while it is enabled on an active object;
// `enabled` is the show/hide switch the game flips. bounds() is the world-space box it covers.
#include <memory>

#include "Platform/Core/Behaviour.h"
#include "Platform/Render/Bounds.h"
#include "Platform/Render/Material.h"

class RenderSystem;

class Renderer : public Behaviour {
public:
    static constexpr const char* TypeName = "Renderer";

    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own material: copied from the shared one on first use, so changing it
    // leaves other renderers alone.
    Material& material();
    void SetColor(Color c) { material().color = c; }

    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    int slot_ = -1;
    bool ownMaterial_ = false;
};
