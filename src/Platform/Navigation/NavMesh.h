#pragma once
// A built navigation mesh (one Detour tile) and the Recast build that makes it from triangles. The
// builder knows nothing of scenes: NavigationSystem gathers the triangles and links from scene data.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Math/Bounds.h"
#include "Platform/Math/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
using dtPolyRef = unsigned int;

// Build settings in world units; the defaults suit person-sized agents.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;   // cell height: the power of two at or below half of it
    bool operator==(const NavBuildSettings&) const = default;
};

// Triangles and solid boxes to build from; each one walkable (its upward faces, within the slope) or
// an obstacle (solid, never walked on). Boxes are solid all through, so nothing walks inside a
// building, however tall the room under its roof would be.
struct NavInputGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;          // three vertex indices each
    std::vector<bool> triangleWalkable;  // one per triangle
    struct Box {
        Vector3 center;
        Quaternion rotation;
        Vector3 halfExtents;
        bool walkable = true;
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> boxes;
    bool operator==(const NavInputGeometry&) const = default;

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable);
    // An oriented box: its faces as triangles, and its volume.
    void AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents, bool walkable);
    size_t triangleCount() const { return triangleWalkable.size(); }
    Bounds bounds() const;
};

// A jump between two points of the mesh; the endpoints are moved onto the nearest surface at build.
struct NavLinkInput {
    Vector3 start, end;
    bool bidirectional = true;
    std::string owner;  // for error lines: the object that declared the link
    bool operator==(const NavLinkInput&) const = default;
};

struct NavLink {
    Vector3 start, end;
    bool bidirectional = true;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh; null (with the reasons in errors) when nothing walkable comes out. Links whose
    // endpoints find no surface are left out with an error line each; the rest of the mesh stands.
    static std::unique_ptr<NavMesh> Build(const NavInputGeometry& input, const NavBuildSettings& settings,
                                          const std::vector<NavLinkInput>& links,
                                          std::vector<std::string>& errors);

    int polygonCount() const { return polygonCount_; }
    const std::vector<NavLink>& links() const { return links_; }
    Bounds bounds() const { return bounds_; }  // of the walkable polygons
    const NavBuildSettings& settings() const { return settings_; }
    // The walkable surface as a triangle list (three points each), for the debug view.
    std::vector<Vector3> Triangles() const;

    struct Sample {
        dtPolyRef ref = 0;
        Vector3 point;
    };
    // The mesh point nearest to p within the given half extents, preferring points at or below p (a body
    // falls onto the floor under it rather than jumping up to a roof beside it).
    std::optional<Sample> SamplePosition(Vector3 p, Vector3 halfExtents) const;
    // Straight-line path length from a point along the polygon corridor to the target.
    float PathLength(const dtPolyRef* path, int count, Vector3 from, Vector3 to) const;

    dtNavMesh* detour() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const;

    // Polygon flags and areas the mesh uses.
    static constexpr unsigned short kWalkFlag = 1;
    static constexpr unsigned short kLinkFlag = 2;

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygonCount_ = 0;
    Bounds bounds_;
    NavBuildSettings settings_;
    std::vector<NavLink> links_;
};
