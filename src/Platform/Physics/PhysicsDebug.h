#pragma once
// The debug view of physics (F2 in a window, --debug-draw): line lists the renderer draws (nothing here
// draws), and for headless runs a dump of what the physics world holds.
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Math/DebugLine.h"

class World;

namespace PhysicsDebug {
bool enabled();
void SetEnabled(bool on);

// Outlines of every enabled collider of the world: solid ones green, triggers yellow, controllers cyan.
std::vector<DebugLine> ColliderLines(const World& world);

// Every enabled collider (path, type, trigger, world bounds, the body it moves with) and the counts and
// bounds of them all, in registration order.
nlohmann::json Dump(const World& world);
}  // namespace PhysicsDebug
