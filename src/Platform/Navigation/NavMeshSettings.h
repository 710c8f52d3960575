#pragma once
// The scene's navigation-mesh build settings; the first active one in the scene counts, and a scene
// without one builds with the defaults.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Navigation/NavMesh.h"

class NavMeshSettings : public Behaviour {
public:
    static constexpr const char* TypeName = "NavMeshSettings";

    float agentRadius = NavBuildSettings{}.agentRadius;
    float agentHeight = NavBuildSettings{}.agentHeight;
    float maxClimb = NavBuildSettings{}.maxClimb;  // highest step an agent walks up
    float maxSlope = NavBuildSettings{}.maxSlope;  // degrees
    float cellSize = NavBuildSettings{}.cellSize;  // horizontal resolution of the build

    // The settings to build with; a value that is not a positive number (a slope outside 0..90) is
    // replaced by its default, with an error line naming the object and the field.
    NavBuildSettings Checked() const;

    static void Reflect(Fields<NavMeshSettings>& f) {
        f("agentRadius", &NavMeshSettings::agentRadius)("agentHeight", &NavMeshSettings::agentHeight)(
            "maxClimb", &NavMeshSettings::maxClimb)("maxSlope", &NavMeshSettings::maxSlope)(
            "cellSize", &NavMeshSettings::cellSize);
    }
};
