#pragma once
// The sun: one directional light along its object's +z, with a filtered shadow map. Ambient light
// and distance fog are scene-wide settings (RenderSettings); a SceneLighting component sets them
// from scene data.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Light : public Behaviour {
public:
    static constexpr const char* TypeName = "Light";

    Color color = Color(1.0f, 0.96f, 0.88f, 1);
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.65f;
    float shadowDistance = 45;  // metres in front of the camera that cast and receive shadows

    // The first enabled light in the world, or none.
    static Light* main();
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Light>& f) {
        f("color", &Light::color)("intensity", &Light::intensity)("shadows", &Light::shadows);
        f("shadowStrength", &Light::shadowStrength)("shadowDistance", &Light::shadowDistance);
    }
};

struct RenderSettings {
    // Hemisphere ambient: sky above, ground below.
    static inline Color ambientSkyColor = Color(0.62f, 0.68f, 0.78f, 1);
    static inline Color ambientGroundColor = Color(0.36f, 0.33f, 0.30f, 1);
    static inline float ambientIntensity = 0.55f;
    static inline bool fog = true;
    static inline Color fogColor = Color(0.70f, 0.82f, 0.92f, 1);
    static inline float fogStartDistance = 30;
    static inline float fogEndDistance = 140;
    static void Reset();
};

// Scene data's way to the scene-wide settings: applies its values to RenderSettings when enabled.
class SceneLighting : public Behaviour {
public:
    Color ambientSkyColor = Color(0.62f, 0.68f, 0.78f, 1);
    Color ambientGroundColor = Color(0.36f, 0.33f, 0.30f, 1);
    float ambientIntensity = 0.55f;
    bool fog = true;
    Color fogColor = Color(0.70f, 0.82f, 0.92f, 1);
    float fogStartDistance = 30;
    float fogEndDistance = 140;

    void OnEnable() override;

    static void Reflect(Fields<SceneLighting>& f) {
        f("ambientSkyColor", &SceneLighting::ambientSkyColor)("ambientGroundColor",
                                                              &SceneLighting::ambientGroundColor);
        f("ambientIntensity", &SceneLighting::ambientIntensity)("fog", &SceneLighting::fog);
        f("fogColor", &SceneLighting::fogColor)("fogStartDistance", &SceneLighting::fogStartDistance);
        f("fogEndDistance", &SceneLighting::fogEndDistance);
    }
};
