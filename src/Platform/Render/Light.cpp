/*
 * Tracks enabled lights in the order they were enabled, and copies a component's ambient and fog
 * values into the static settings.
 */
#include "Platform/Render/Light.h"

#include <algorithm>
#include <vector>

REGISTER_COMPONENT(Light);
REGISTER_COMPONENT(SceneLighting);

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

// Disabling the front light promotes the one enabled next after it.
Light* Light::main() { return Lights().empty() ? nullptr : Lights().front(); }

void Light::OnEnable() { Lights().push_back(this); }

void Light::OnDisable() { std::erase(Lights(), this); }

// These values repeat the header's initialisers, so change both together.
void RenderSettings::Reset() {
    ambientSkyColor = Color(0.62f, 0.68f, 0.78f, 1);
    ambientGroundColor = Color(0.36f, 0.33f, 0.30f, 1);
    ambientIntensity = 0.55f;
    fog = true;
    fogColor = Color(0.70f, 0.82f, 0.92f, 1);
    fogStartDistance = 30;
    fogEndDistance = 140;
}

// Copied once: later field edits wait for the next enable, and the last component enabled wins.
void SceneLighting::OnEnable() {
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
}
