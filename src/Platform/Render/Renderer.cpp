#include "Platform/Render/Renderer.h"

#include "Platform/Core/World.h"
#include "Platform/Render/RenderSystem.h"

Material& Renderer::material() {
    if (!sharedMaterial) {
        sharedMaterial = Material::Create();
        ownMaterial_ = true;
    } else if (!ownMaterial_) {
        sharedMaterial = sharedMaterial->Clone();
        ownMaterial_ = true;
    }
    return *sharedMaterial;
}

void Renderer::OnEnable() {
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->GetSubsystem<RenderSystem>()) rs->Add(*this);
}

void Renderer::OnDisable() {
    if (system_) system_->Remove(*this);
}
