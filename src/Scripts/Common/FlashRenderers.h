#pragma once
// Lights up every renderer below Target (none: this object) with Color for Time seconds each time this
// behaviour is enabled: put it on a hit marker that is switched off and on at every hit, and the
// character flashes with it. The renderers get their own materials while they flash and their glow
// back afterwards (also when the marker goes off first).
#include <memory>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Material;
class Renderer;

class FlashRenderers : public Behaviour {
public:
    Ref<GameObject> Target;
    Color FlashColor = Color(1, 1, 1, 1);
    float Time = 0.15f;

    static void Reflect(Fields<FlashRenderers>& f) {
        f("Target", &FlashRenderers::Target)("Color", &FlashRenderers::FlashColor);
        f("Time", &FlashRenderers::Time);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool flashing() const { return !lit_.empty(); }

private:
    void Restore();

    struct Lit {
        Ref<Renderer> renderer;
        Color emission;
        // A character body's parts, each with the material it had in code (none: its index's).
        std::vector<std::shared_ptr<Material>> parts;
    };
    std::vector<Lit> lit_;
    float elapsed_ = 0;
};
