#pragma once
// Line lists for the debug view (F2, --debug-draw): the renderer draws them; nothing here draws.
#include <vector>

#include "Platform/Math/Math.h"

class World;

struct DebugLine {
    Vector3 from, to;
    Color color;
};

namespace PhysicsDebug {
bool enabled();
void SetEnabled(bool on);

// Outlines of every enabled collider of the world: solid ones green, triggers yellow, controllers cyan.
std::vector<DebugLine> ColliderLines(const World& world);
}  // namespace PhysicsDebug
