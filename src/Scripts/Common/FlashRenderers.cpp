/*
 * Gives a whole object subtree one glow colour for a while and then puts the old values back.
 * Enabling records in lit_ what each renderer had before changing it. Update counts the time, and
 * Restore, run on timeout, on disabling and before a new flash, writes the records back and
 * empties the list.
 */
#include "Scripts/Common/FlashRenderers.h"

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"

REGISTER_COMPONENT(FlashRenderers);

namespace {

void Collect(Transform& t, std::vector<Renderer*>& out) {
    for (Renderer* r : t.gameObject().GetComponents<Renderer>()) out.push_back(r);
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), out);
}

}  // namespace

void FlashRenderers::OnEnable() {
    // Records still held are written back first, or the flash colour would be saved as the
    // original.
    Restore();
    GameObject* target = Target ? Target.get() : &gameObject();
    std::vector<Renderer*> found;
    Collect(target->transform(), found);
    for (Renderer* r : found) {
        Lit lit{r, r->material().emissionColor, {}};
        r->material().emissionColor = FlashColor;
        if (auto* body = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            for (SkinnedMeshRenderer::Part& part : body->parts) {
                lit.parts.push_back(part.material);
                // A clone, so that other users of the part's material do not light up too.
                std::shared_ptr<Material> glow = body->PartMaterial(part).Clone();
                glow->emissionColor = FlashColor;
                part.material = std::move(glow);
            }
        }
        lit_.push_back(std::move(lit));
    }
    elapsed_ = 0;
}

void FlashRenderers::OnDisable() { Restore(); }

void FlashRenderers::Update() {
    if (lit_.empty()) return;
    elapsed_ += ::Time::deltaTime();
    if (elapsed_ >= Time) Restore();
}

void FlashRenderers::Restore() {
    for (Lit& l : lit_) {
        // The renderer may have been destroyed during the flash.
        if (!l.renderer) continue;
        l.renderer->material().emissionColor = l.emission;
        auto* body = dynamic_cast<SkinnedMeshRenderer*>(l.renderer.get());
        if (!body) continue;
        for (size_t i = 0; i < l.parts.size() && i < body->parts.size(); ++i)
            body->parts[i].material = l.parts[i];
    }
    lit_.clear();
}
