/*
 * Builds a walkable surface from triangles and boxes with Recast, and queries it with Detour.
 * Build turns the geometry into a voxel height field, filters and shrinks it, traces regions into
 * polygons and hands those to CreateDetour. That runs once without links, so that SamplePosition
 * can place the link ends on the surface, and again if any links remain. The resulting NavMesh
 * owns the mesh, query and filter, which its other methods read. Problems go into the caller's
 * error list, and some of them still leave a usable mesh.
 */
#include "Platform/Navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Above this many cells the grid gets coarser: a huge ground plane must not exhaust memory.
constexpr long long kMaxCells = 4'000'000;
// Both limits size stack arrays: SamplePosition looks at no more than this many polygons, and
// PathLength at no more than that many corners.
constexpr int kMaxPolysPerQuery = 256;
constexpr int kMaxPathPoints = 256;

// Recast reports its failures through the context; keep the errors for the build's error lines.
class BuildContext : public rcContext {
public:
    // Keeps a reference, so the error list must outlive the context.
    explicit BuildContext(std::vector<std::string>& errors) : rcContext(true), errors_(errors) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors_.emplace_back(msg, static_cast<size_t>(std::max(0, len)));
    }

private:
    std::vector<std::string>& errors_;
};

// A unique_ptr deleter with the matching Recast free function built in, so each early return in
// Build releases what was allocated so far.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

// The part of the vertical line through (x, z) inside an oriented box; false when it misses.
bool VerticalSpan(const NavInputGeometry::Box& box, float x, float z, float& bottom, float& top) {
    // Turns the line into the box's own space, where the box is aligned to the axes, and cuts it
    // against one pair of faces after another.
    Quaternion inv = Quaternion::Inverse(box.rotation);
    // The line starts at y = 0 and the direction has length 1, so the parameter t is the world
    // height itself.
    Vector3 o = inv * (Vector3(x, 0, z) - box.center);
    Vector3 d = inv * Vector3::up();
    float t0 = -1e30f, t1 = 1e30f;
    for (int i = 0; i < 3; ++i) {
        float h = box.halfExtents[i];
        // The line runs parallel to this pair of faces: it is either outside them for its whole
        // length or not limited by them.
        if (std::fabs(d[i]) < 1e-6f) {
            if (o[i] < -h || o[i] > h) return false;
            continue;
        }
        // For an upright box centred at y = 5 with half height 1, o.y is -5, giving a = 4 and b =
        // 6.
        float a = (-h - o[i]) / d[i], b = (h - o[i]) / d[i];
        // A negative direction meets the far face first, so the two are put in order.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // The ranges found so far no longer overlap, so the line passes the box by.
        if (t0 > t1) return false;
    }
    bottom = t0;  // the line is (x, t, z)
    top = t1;
    return true;
}

// Fills a box's volume with solid spans, column by column.
void FillBox(rcContext& ctx, rcHeightfield& hf, const NavInputGeometry::Box& box, int mergeThreshold) {
    // Adds up how far the turned half axes extend along each world axis, which gives the half size
    // of the upright box around this one.
    Vector3 reach;
    for (int i = 0; i < 3; ++i) {
        Vector3 axis;
        axis[i] = box.halfExtents[i];
        Vector3 w = box.rotation * axis;
        reach += Vector3(std::fabs(w.x), std::fabs(w.y), std::fabs(w.z));
    }
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    // The range is cut to the grid. A box wholly outside gets a first column past its last, so the
    // loops do nothing.
    int x0 = std::max(0, static_cast<int>(std::floor((box.center.x - reach.x - hf.bmin[0]) * ics)));
    int x1 =
        std::min(hf.width - 1, static_cast<int>(std::floor((box.center.x + reach.x - hf.bmin[0]) * ics)));
    int z0 = std::max(0, static_cast<int>(std::floor((box.center.z - reach.z - hf.bmin[2]) * ics)));
    int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((box.center.z + reach.z - hf.bmin[2]) * ics)));
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) {
            float bottom = 0, top = 0;
            // Tested at the column's centre: a box that merely clips a column's edge leaves it
            // empty.
            if (!VerticalSpan(box, hf.bmin[0] + (cx + 0.5f) * hf.cs, hf.bmin[2] + (cz + 0.5f) * hf.cs, bottom,
                              top))
                continue;
            // The bottom rounds down and the top up, so a span is never thinner than the box. With
            // cells 0.125 high, a top 1.01 above the floor becomes cell 9.
            int smin =
                std::clamp(static_cast<int>(std::floor((bottom - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
            int smax =
                std::clamp(static_cast<int>(std::ceil((top - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
            // Nothing is left once the heights are cut to the range a span can hold.
            if (smax <= smin) continue;
            // The filling itself is not walkable; a walkable top comes from the box's triangles.
            // When both tops lie within mergeThreshold, the walkable area survives the merge.
            rcAddSpan(&ctx, hf, cx, cz, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      RC_NULL_AREA, mergeThreshold);
        }
}

// Turns the Recast meshes into a Detour mesh with its query; links already sit on the surface.
bool CreateDetour(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const rcConfig& cfg,
                  const NavBuildSettings& s, const std::vector<NavLink>& links, dtNavMesh*& outMesh,
                  std::vector<std::string>& errors) {
    // Detour takes the links as parallel arrays. They must stay alive until dtCreateNavMeshData
    // has copied them.
    std::vector<float> conVerts;
    std::vector<float> conRad;
    std::vector<unsigned char> conDir, conArea;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned int> conId;
    for (size_t i = 0; i < links.size(); ++i) {
        const NavLink& l = links[i];
        // Six floats per link: the start, then the end.
        conVerts.insert(conVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        conRad.push_back(s.agentRadius);
        // 0 means the link can be crossed from start to end but not back.
        conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        conArea.push_back(RC_WALKABLE_AREA);
        // A flag of its own lets a filter tell links from ordinary ground.
        conFlags.push_back(NavMesh::kLinkFlag);
        // Ids start at 1, so the link at index i has the id i + 1 and 0 stays free.
        conId.push_back(static_cast<unsigned int>(i + 1));
    }

    dtNavMeshCreateParams params;
    // Fields not set below, such as the tile's position, must be 0.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    params.offMeshConVerts = conVerts.data();
    params.offMeshConRad = conRad.data();
    params.offMeshConDir = conDir.data();
    params.offMeshConAreas = conArea.data();
    params.offMeshConFlags = conFlags.data();
    params.offMeshConUserID = conId.data();
    params.offMeshConCount = static_cast<int>(links.size());
    // These three are in world units, unlike the cell counts in rcConfig.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    // Vertices in pmesh are cell counts from bmin, so the corner and the cell sizes must come from
    // the same build.
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        errors.push_back("the polygons could not be turned into a Detour mesh (too many vertices?)");
        return false;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the mesh free the data with itself once init succeeds. After a
    // failure the data is still ours, hence the dtFree.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        errors.push_back("the Detour mesh could not be set up");
        return false;
    }
    // Written on success alone, so after a failure the caller's pointer is unchanged. The caller
    // owns the mesh.
    outMesh = mesh;
    return true;
}

}  // namespace

// Vertices are not shared: each triangle adds three of its own, and triangleWalkable holds one
// entry for every three indices. The winding decides which way it faces.
void NavInputGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
    triangleWalkable.push_back(walkable);
}

void NavInputGeometry::AddBox(Vector3 center, Quaternion rotation, Vector3 halfExtents, bool walkable) {
    // A box is kept twice: as a volume for FillBox and as twelve triangles, which supply its
    // walkable top and count towards bounds().
    boxes.push_back({center, rotation, halfExtents, walkable});
    const Vector3 axes[3] = {rotation * Vector3(halfExtents.x, 0, 0), rotation * Vector3(0, halfExtents.y, 0),
                             rotation * Vector3(0, 0, halfExtents.z)};
    // Each face wound so that (b - a) x (c - a) points out of the box.
    for (int i = 0; i < 3; ++i) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[i] * sign;
            // Swapping u and v on the negative side turns the winding round. For the x faces, y ×
            // z points to +x and z × y to -x.
            Vector3 u = sign > 0 ? axes[(i + 1) % 3] : axes[(i + 2) % 3];
            Vector3 v = sign > 0 ? axes[(i + 2) % 3] : axes[(i + 1) % 3];
            Vector3 c = center + n;
            Vector3 p0 = c - u - v, p1 = c + u - v, p2 = c + u + v, p3 = c - u + v;
            AddTriangle(p0, p1, p2, walkable);
            AddTriangle(p0, p2, p3, walkable);
        }
    }
}

// Boxes are covered too, since their faces are among the vertices. Without any vertices the result
// is an empty box at the origin.
Bounds NavInputGeometry::bounds() const {
    if (vertices.empty()) return {};
    Vector3 lo = vertices[0], hi = vertices[0];
    for (Vector3 v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    return Bounds::FromMinMax(lo, hi);
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first. Both calls accept null, which matters when
    // Build gives up early.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

const dtQueryFilter& NavMesh::filter() const { return *filter_; }

// Returns null when no mesh could be made. A mesh can also come with errors, for coarser cells or
// dropped links, so test the pointer and not the list.
std::unique_ptr<NavMesh> NavMesh::Build(const NavInputGeometry& input, const NavBuildSettings& s,
                                        const std::vector<NavLinkInput>& linkInputs,
                                        std::vector<std::string>& errors) {
    if (input.triangleCount() == 0) {
        errors.push_back("there are no shapes to build from");
        return nullptr;
    }
    BuildContext ctx(errors);
    // Heights in powers of two, with the grid's floor on a whole cell: a surface at a round height then
    // lands exactly on a cell boundary instead of a rounding error above it.
    const float ch = std::exp2(std::floor(std::log2(s.cellSize * 0.5f)));
    rcConfig cfg;
    // The tile and border sizes stay 0: the whole area is built as one piece.
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    // A cell size of 0.3 halves to 0.15 and drops to the next power of two, 0.125.
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it does not fit. With ch = 0.125, a climb of 0.4 is 3.2 cells and becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxSimplificationError = 1.3f;
    // Detour takes at most 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = ch;

    Bounds b = input.bounds();
    // One cell of margin on each side keeps the geometry off the grid's border.
    Vector3 lo = b.min() - Vector3(s.cellSize, ch, s.cellSize),
            hi = b.max() + Vector3(s.cellSize, ch, s.cellSize);
    lo.y = std::floor(lo.y / ch) * ch;
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits, since the product of two large sides can exceed an int.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        // The count falls with the square of the cell size: 16 million cells give a scale of 2,
        // which leaves a quarter of them.
        float scale = std::sqrt(static_cast<float>(cfg.width) * cfg.height / kMaxCells);
        cfg.cs *= scale;
        errors.push_back(fmt::format("the area {} is large for cells of {}: built with cells of {} instead",
                                     ToString(b.size()), s.cellSize, cfg.cs));
        // Values counted in horizontal cells are worked out again. The cell height has not
        // changed, so walkableHeight and walkableClimb still hold.
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
        cfg.detailSampleDist = cfg.cs * 6;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    }
    // A span stores its heights in a limited number of bits; taller geometry would be cut off at
    // the top.
    if ((hi.y - lo.y) / ch >= RC_SPAN_MAX_HEIGHT) {
        errors.push_back(fmt::format("the geometry spans {} units in height, more than cells of {} can hold",
                                     hi.y - lo.y, ch));
        return nullptr;
    }
    // At most 12 units per outline edge, counted in cells: 48 with cells of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    // Areas are counted in cells too: with cells of 0.25, the minimum is 0.5 / 0.0625 = 8.
    cfg.minRegionArea = static_cast<int>(std::ceil(0.5f / (cfg.cs * cfg.cs)));    // islands under 0.5 m² go
    cfg.mergeRegionArea = static_cast<int>(std::ceil(8.0f / (cfg.cs * cfg.cs)));  // regions under 8 m² merge

    // Areas: upward-facing walkable triangles walk, everything else is solid.
    const float walkableY = std::cos(s.maxSlope * Mathf::Deg2Rad);
    std::vector<unsigned char> areas(input.triangleCount(), RC_NULL_AREA);
    for (size_t t = 0; t < input.triangleCount(); ++t) {
        // Triangles marked as not walkable keep RC_NULL_AREA and act as obstacles.
        if (!input.triangleWalkable[t]) continue;
        Vector3 a = input.vertices[input.triangles[t * 3]], bb = input.vertices[input.triangles[t * 3 + 1]],
                c = input.vertices[input.triangles[t * 3 + 2]];
        Vector3 n = Vector3::Cross(bb - a, c - a).normalized();
        // The normal's y is the cosine of the slope, so a limit of 45° asks for more than 0.707.
        // Undersides have a negative y and fail as well.
        if (n.y > walkableY) areas[t] = RC_WALKABLE_AREA;
    }

    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        errors.push_back("out of memory for the height field");
        return nullptr;
    }
    // Where spans meet, the top one's area wins unless both tops are level (then walkable wins). So the
    // walkable level goes in first and the obstacles after it: an obstacle standing on the ground then
    // covers it, and a box's solid inside never hides its own walkable top.
    for (bool walkablePass : {true, false}) {
        for (size_t t = 0; t < input.triangleCount(); ++t) {
            if (input.triangleWalkable[t] != walkablePass) continue;
            const float* v[3];
            // Recast reads three floats from each pointer, which are the vertex's x, y and z.
            for (int k = 0; k < 3; ++k) v[k] = &input.vertices[input.triangles[t * 3 + k]].x;
            if (!rcRasterizeTriangle(&ctx, v[0], v[1], v[2], areas[t], *solid, cfg.walkableClimb)) {
                errors.push_back("the triangles could not be rasterized");
                return nullptr;
            }
        }
        // Within a pass the boxes follow the triangles, so their tops are already there when the
        // filling is merged in.
        for (const NavInputGeometry::Box& box : input.boxes)
            if (box.walkable == walkablePass) FillBox(ctx, *solid, box, cfg.walkableClimb);
    }
    // The order counts: small steps within the climb become walkable first, then spans next to a
    // drop are removed, then those without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // Switches from the solid spans to the open space above them, which the remaining steps work
    // on.
    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        errors.push_back("the compact height field could not be built");
        return nullptr;
    }
    // No longer needed once the compact field exists, so its memory goes before the next steps ask
    // for more.
    solid.reset();
    // Shrinking by the radius first means an agent's centre may go right up to the mesh's edge
    // without its body touching a wall. The regions grow from the distance field, so that has to
    // come before them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        errors.push_back("the walkable regions could not be built");
        return nullptr;
    }
    ContourSet cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        errors.push_back("the region outlines could not be built");
        return nullptr;
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        errors.push_back("the polygons could not be built");
        return nullptr;
    }
    // Adds height samples inside the polygons where the flat shape strays too far from the ground;
    // it needs the compact field for this.
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        errors.push_back("the surface heights could not be sampled");
        return nullptr;
    }
    // Recast leaves the surface one cell above the geometry it came from; put it back where the ground is.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;
    // Polygon vertices are stored relative to bmin, so moving the corner moves them all, while the
    // detail vertices above hold absolute heights.
    pmesh->bmin[1] -= cfg.ch;
    pmesh->bmax[1] -= cfg.ch;
    if (pmesh->npolys == 0) {
        errors.push_back(
            "no walkable surface is left after the agent's radius, height and climb are applied");
        return nullptr;
    }
    // The filter needs a matching flag, so a polygon with 0 is never found.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_NULL_AREA ? 0 : kWalkFlag;

    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    nav->polygonCount_ = pmesh->npolys;
    nav->filter_ = std::make_unique<dtQueryFilter>();
    // One matching flag is enough, so both ground and links pass.
    nav->filter_->setIncludeFlags(kWalkFlag | kLinkFlag);
    {
        // The bounds of the surface itself, which is smaller than the input. Vertices are whole
        // cells from bmin and are turned back into world units here.
        Vector3 plo(1e30f, 1e30f, 1e30f), phi(-1e30f, -1e30f, -1e30f);
        for (int i = 0; i < pmesh->nverts; ++i) {
            const unsigned short* v = &pmesh->verts[i * 3];
            Vector3 p(pmesh->bmin[0] + v[0] * pmesh->cs, pmesh->bmin[1] + v[1] * pmesh->ch,
                      pmesh->bmin[2] + v[2] * pmesh->cs);
            plo = Vector3::Min(plo, p);
            phi = Vector3::Max(phi, p);
        }
        nav->bounds_ = Bounds::FromMinMax(plo, phi);
    }

    // Without links first, to find the surface under each link's endpoints.
    if (!CreateDetour(*pmesh, *dmesh, cfg, s, {}, nav->mesh_, errors)) return nullptr;
    nav->query_ = dtAllocNavMeshQuery();
    // 2048 is the number of search nodes available to a query. On failure the unique_ptr frees the
    // half-built NavMesh along with its mesh.
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, 2048))) {
        errors.push_back("the mesh query could not be set up");
        return nullptr;
    }
    if (linkInputs.empty()) return nav;

    // Half sizes of the search box: 2 units to each side, and up and down at least 2 or the
    // agent's height.
    const Vector3 linkSearch(2.0f, std::max(2.0f, s.agentHeight), 2.0f);
    for (const NavLinkInput& in : linkInputs) {
        // SamplePosition uses the query, filter and settings, so all three must be in place by
        // now.
        auto a = nav->SamplePosition(in.start, linkSearch);
        auto e = nav->SamplePosition(in.end, linkSearch);
        // A link with a missing end is dropped and the others still go in. When both ends are
        // missing, the message names the start.
        if (!a || !e) {
            errors.push_back(fmt::format("the off-mesh link on {} has no walkable surface near its {} {}",
                                         in.owner, a ? "end" : "start", ToString(a ? in.end : in.start)));
            continue;
        }
        // Link ids count along links_, not linkInputs, since dropped links leave no gap.
        nav->links_.push_back({a->point, e->point, in.bidirectional});
    }
    if (nav->links_.empty()) return nav;
    // Built into a separate pointer, so nav still owns the first mesh and frees it if this fails.
    dtNavMesh* withLinks = nullptr;
    if (!CreateDetour(*pmesh, *dmesh, cfg, s, nav->links_, withLinks, errors)) return nullptr;
    // The old query refers to the old mesh, so both are replaced, the query first.
    dtFreeNavMeshQuery(nav->query_);
    dtFreeNavMesh(nav->mesh_);
    nav->mesh_ = withLinks;
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, 2048))) {
        errors.push_back("the mesh query could not be set up");
        return nullptr;
    }
    return nav;
}

// Returns three points per triangle, taken from the detail mesh so that they follow the ground's
// height.
std::vector<Vector3> NavMesh::Triangles() const {
    std::vector<Vector3> out;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Unused tile slots have no header.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // A link is stored as a polygon but has no surface to draw.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                // Four bytes per triangle: three vertex indices and a byte of edge flags.
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Low indices mean the polygon's own corners and the rest its extra detail
                    // vertices: with 5 corners, index 7 is the detail vertex at vertBase + 2.
                    const float* v = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    out.push_back(FromDt(v));
                }
            }
        }
    }
    return out;
}

// Finds the surface point that suits p best within a box around it, or nothing. The result also
// names the polygon it lies on.
std::optional<NavMesh::Sample> NavMesh::SamplePosition(Vector3 p, Vector3 halfExtents) const {
    // NaN or infinity would make the comparisons below meaningless.
    if (!p.isFinite()) return std::nullopt;
    dtPolyRef polys[kMaxPolysPerQuery];
    int count = 0;
    if (dtStatusFailed(
            query_->queryPolygons(&p.x, &halfExtents.x, filter_.get(), polys, &count, kMaxPolysPerQuery)))
        return std::nullopt;
    // Points at or a step above p beat any point higher up; among each group the nearest wins.
    const float stepAbove = std::max(settings_.maxClimb, 0.05f);
    std::optional<Sample> best;
    bool bestBelow = false;
    float bestDist = 0;
    for (int i = 0; i < count; ++i) {
        Vector3 cp;
        bool over = false;
        if (dtStatusFailed(query_->closestPointOnPoly(polys[i], &p.x, &cp.x, &over))) continue;
        // With a climb of 0.4 and p at height 0, a shelf 1 unit above loses to a floor 1.5 units
        // below, although the shelf is nearer.
        bool below = cp.y <= p.y + stepAbove;
        float d = (cp - p).sqrMagnitude();
        // Distances are compared squared, and only within the same group; a point from the lower
        // group replaces a higher one at any distance.
        if (!best || (below && !bestBelow) || (below == bestBelow && d < bestDist)) {
            best = Sample{polys[i], cp};
            bestBelow = below;
            bestDist = d;
        }
    }
    return best;
}

// Measures the walk from one point to the other through a corridor of polygons, pulled tight
// around its corners. No corridor counts as infinitely far, so it loses against any real path.
float NavMesh::PathLength(const dtPolyRef* path, int count, Vector3 from, Vector3 to) const {
    if (count <= 0) return std::numeric_limits<float>::infinity();
    float points[kMaxPathPoints * 3];
    int n = 0;
    // If the corners cannot be found, the straight distance stands in; it is the shortest the way
    // could be.
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, path, count, points, nullptr, nullptr, &n,
                                                kMaxPathPoints)) ||
        n == 0)
        return Vector3::Distance(from, to);
    float length = 0;
    // The first corner is the start moved onto the first polygon, so beginning at from counts that
    // gap as well.
    Vector3 prev = from;
    for (int i = 0; i < n; ++i) {
        Vector3 q = FromDt(&points[i * 3]);
        length += Vector3::Distance(prev, q);
        prev = q;
    }
    return length;
}
