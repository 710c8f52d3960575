#pragma once
// Line lists of the navigation mesh for the debug view (F2, --debug-draw), in the form the physics
// outlines take: the renderer draws them; nothing here draws.
#include <vector>

#include "Platform/Physics/PhysicsDebug.h"

class World;

namespace NavigationDebug {
// The walkable surface's triangle edges (blue, a little above the surface so they show) and the off-mesh
// links (magenta); empty when the world has no mesh.
std::vector<DebugLine> NavMeshLines(const World& world);
}  // namespace NavigationDebug
