/*
 * Registers the component and vets its fields one by one, so a bad number costs only that field
 * and the others still reach the mesh build.
 */
#include "Platform/Navigation/NavMeshSettings.h"

#include <fmt/format.h>

#include <cmath>

#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(NavMeshSettings);

NavBuildSettings NavMeshSettings::Checked() const {
    NavBuildSettings s;
    auto take = [&](const char* name, float value, float& into, float lo, float hi, bool loInclusive) {
        bool ok = std::isfinite(value) && (loInclusive ? value >= lo : value > lo) && value <= hi;
        if (ok) {
            into = value;
            return;
        }
        Log::Error(fmt::format("NavMeshSettings on {}: {} {} is out of range; using {}", transform().Path(),
                               name, value, into));
    };
    // The last argument admits the lower bound itself: a maxClimb of 0 passes, while an
    // agentRadius of 0 is logged and keeps its default.
    take("agentRadius", agentRadius, s.agentRadius, 0, 100, false);
    take("agentHeight", agentHeight, s.agentHeight, 0, 100, false);
    take("maxClimb", maxClimb, s.maxClimb, 0, 100, true);
    take("maxSlope", maxSlope, s.maxSlope, 0, 90, true);
    take("cellSize", cellSize, s.cellSize, 0.01f, 10, true);
    return s;
}
