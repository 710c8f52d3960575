/*
 * Turns the world's current mesh and its links into coloured line segments, gathered afresh on
 * each call with no state kept between calls.
 */
#include "Platform/Navigation/NavigationDebug.h"

#include "Platform/Navigation/NavigationSystem.h"

namespace {
constexpr Color kSurface{0.2f, 0.5f, 1.0f, 1.0f};
constexpr Color kLink{1.0f, 0.2f, 1.0f, 1.0f};
constexpr Vector3 kLift{0, 0.05f, 0};
}  // namespace

std::vector<DebugLine> NavigationDebug::NavMeshLines(const World& world) {
    std::vector<DebugLine> lines;
    const NavigationSystem* nav = NavigationSystem::Of(world);
    if (!nav || !nav->mesh()) return lines;
    std::vector<Vector3> tris = nav->mesh()->Triangles();
    // Three vertices give three edges, so the vertex count is also the edge count: 2 triangles and
    // 1 link reserve 7 lines.
    lines.reserve(tris.size() + nav->mesh()->links().size());
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            lines.push_back({tris[i + k] + kLift, tris[i + (k + 1) % 3] + kLift, kSurface});
    for (const NavLink& l : nav->mesh()->links()) lines.push_back({l.start + kLift, l.end + kLift, kLink});
    return lines;
}
