#include "Platform/Render/Renderer.h"

#include "Platform/Core/World.h"
#include "Platform/Render/RenderSystem.h"

REGISTER_COMPONENT(Renderer);

Material& Renderer::drawMaterial() {
    if (!sharedMaterial) sharedMaterial = Material::Shared(materialDesc);
    return *sharedMaterial;
}

Material& Renderer::material() {
    // A material assigned in code after the copy was made is shared again: copy that one.
    if (!own_ || sharedMaterial.get() != own_) {
        sharedMaterial = drawMaterial().Clone();
        own_ = sharedMaterial.get();
    }
    return *sharedMaterial;
}

void Renderer::OnEnable() {
    drawMaterial();
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->GetSubsystem<RenderSystem>()) rs->Add(*this);
}

void Renderer::OnDisable() {
    if (system_) system_->Remove(*this);
}
