#include "Platform/Render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

namespace {
std::atomic<uint64_t> g_nextId{1};
std::mutex g_releasedMutex;
std::vector<uint64_t> g_released;

constexpr std::array<const char*, 7> kNames = {"box",  "sphere", "capsule", "cylinder",
                                               "cone", "plane",  "quad"};

struct Builder {
    Mesh& m;
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(uv);
        return uint32_t(m.vertices.size() - 1);
    }
    // Adds a triangle wound so that it faces away from the mesh's inside (its vertex normals).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c];
        Vector3 outward = m.normals[a] + m.normals[b] + m.normals[c];
        Vector3 face = Vector3::Cross(pb - pa, pc - pa);
        // In the game's left-handed frame a triangle seen counter-clockwise has its cross product
        // pointing into the surface.
        if (Vector3::Dot(face, outward) > 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat rectangle centred at c with half-axes u and v, facing n.
    void Face(Vector3 c, Vector3 u, Vector3 v, Vector3 n, Vector2 uvScale = {1, 1}) {
        uint32_t a = Vertex(c - u - v, n, {0, 0});
        uint32_t b = Vertex(c + u - v, n, {uvScale.x, 0});
        uint32_t d = Vertex(c + u + v, n, {uvScale.x, uvScale.y});
        uint32_t e = Vertex(c - u + v, n, {0, uvScale.y});
        Quad(a, b, d, e);
    }
    // Ring rows from angle 0..2π; rows given as (y, radius, normal y-component, normal radial scale, v).
    // A compact lathe shares one vertex per pole and closes its rings without a seam: half the
    // vertices, for shapes too small on screen for a texture's seam to show.
    void Lathe(const std::vector<std::array<float, 5>>& rows, int segments, bool compact = false) {
        std::vector<uint32_t> ringStart;
        for (const auto& [y, radius, ny, nr, v] : rows) {
            ringStart.push_back(uint32_t(m.vertices.size()));
            if (compact && radius <= 1e-5f) {
                Vertex(Vector3(0, y, 0), Vector3(0, ny, 0).normalized(), {0.5f, v});
                continue;
            }
            const int count = compact ? segments : segments + 1;
            for (int s = 0; s < count; ++s) {
                float a = 2 * Mathf::PI * float(s) / float(segments);
                Vector3 dir(std::sin(a), 0, std::cos(a));
                Vertex(Vector3(dir.x * radius, y, dir.z * radius),
                       Vector3(dir.x * nr, ny, dir.z * nr).normalized(), {float(s) / float(segments), v});
            }
        }
        auto at = [&](size_t r, int s) {
            if (compact && rows[r][1] <= 1e-5f) return ringStart[r];
            return ringStart[r] + uint32_t(compact ? s % segments : s);
        };
        for (size_t r = 0; r + 1 < rows.size(); ++r)
            for (int s = 0; s < segments; ++s) {
                uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
                // At a pole the quad is a single triangle; the software rasteriser pays for every
                // triangle it is given, even one of no area.
                if (rows[r][1] > 1e-5f) Triangle(a, b, c);
                if (rows[r + 1][1] > 1e-5f) Triangle(a, c, d);
            }
    }
    // A three-sided prism from −h to h, of six shared corners whose normals lean out of the ends, so
    // each end is a single triangle: eight triangles in all, for round shapes a few pixels high.
    void TinyPrism(float h, float radius) {
        uint32_t ring[2][3];
        for (int end = 0; end < 2; ++end)
            for (int s = 0; s < 3; ++s) {
                const float a = 2 * Mathf::PI * float(s) / 3.0f;
                const Vector3 dir(std::sin(a), 0, std::cos(a));
                const float y = end ? h : -h;
                ring[end][s] = Vertex(Vector3(dir.x * radius, y, dir.z * radius),
                                      Vector3(dir.x, end ? 0.5f : -0.5f, dir.z).normalized(),
                                      {float(s) / 3.0f, float(end)});
            }
        for (int s = 0; s < 3; ++s) Quad(ring[0][s], ring[0][(s + 1) % 3], ring[1][(s + 1) % 3], ring[1][s]);
        Triangle(ring[0][0], ring[0][1], ring[0][2]);
        Triangle(ring[1][0], ring[1][1], ring[1][2]);
    }
    void Disc(float y, float radius, Vector3 n, int segments) {
        uint32_t centre = Vertex(Vector3(0, y, 0), n, {0.5f, 0.5f});
        uint32_t first = uint32_t(m.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * float(s) / float(segments);
            Vertex(Vector3(std::sin(a) * radius, y, std::cos(a) * radius), n,
                   {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int s = 0; s < segments; ++s) Triangle(centre, first + uint32_t(s), first + uint32_t(s) + 1);
    }
};

// A box of eight shared corners whose normals point out along the diagonals: a third of the vertices,
// for boxes so small on screen that their faces' shading cannot be told apart.
void BuildTinyBox(Builder& b) {
    uint32_t c[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 p((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        c[i] = b.Vertex(p, p.normalized(), {(i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f});
    }
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : faces) b.Quad(c[f[0]], c[f[1]], c[f[2]], c[f[3]]);
}

void BuildBox(Builder& b) {
    const float h = 0.5f;
    b.Face({h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::right());
    b.Face({-h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::left());
    b.Face({0, h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::up());
    b.Face({0, -h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::down());
    b.Face({0, 0, h}, {h, 0, 0}, {0, h, 0}, Vector3::forward());
    b.Face({0, 0, -h}, {h, 0, 0}, {0, h, 0}, Vector3::back());
}

std::vector<std::array<float, 5>> SphereRows(float radius, float yOffset, float from, float to, int rings,
                                             float v0, float v1) {
    std::vector<std::array<float, 5>> rows;
    for (int i = 0; i <= rings; ++i) {
        float t = float(i) / float(rings);
        float phi = from + (to - from) * t;  // −π/2 (bottom) .. π/2 (top)
        rows.push_back({yOffset + radius * std::sin(phi), radius * std::cos(phi), std::sin(phi),
                        std::cos(phi), v0 + (v1 - v0) * t});
    }
    return rows;
}

// Round shapes come in four levels of detail: full (0), coarse (1) for small on screen and for
// shadows, far (2) for crowds in the distance, and tiny (3) for shapes a few pixels high: three sides
// there, and the far and tiny levels share their pole vertices and close their rings without a seam.
// Tiny capsules and cylinders are prisms with flat ends: at that size the rounded ends' triangles
// cost the software rasteriser more than they show.
void BuildSphere(Builder& b, int lod) {
    const int rings[] = {12, 6, 2, 2}, segments[] = {20, 10, 5, 3};
    b.Lathe(SphereRows(0.5f, 0, -Mathf::PI / 2, Mathf::PI / 2, rings[lod], 0, 1), segments[lod], lod >= 2);
}

void BuildCapsule(Builder& b, int lod) {
    if (lod == 3) return b.TinyPrism(1, 0.5f);
    const int caps[] = {6, 3, 1, 1}, segments[] = {18, 8, 5, 3};
    auto rows = SphereRows(0.5f, -0.5f, -Mathf::PI / 2, 0, caps[lod], 0, 0.25f);
    auto top = SphereRows(0.5f, 0.5f, 0, Mathf::PI / 2, caps[lod], 0.75f, 1);
    rows.insert(rows.end(), top.begin(), top.end());
    b.Lathe(rows, segments[lod], lod >= 2);
}

void BuildCylinder(Builder& b, int lod) {
    if (lod == 3) return b.TinyPrism(1, 0.5f);
    const int n = lod == 0 ? 20 : lod == 1 ? 10 : 6;
    b.Lathe({{-1, 0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 1}}, n, lod >= 2);
    b.Disc(1, 0.5f, Vector3::up(), n);
    b.Disc(-1, 0.5f, Vector3::down(), n);
}

void BuildCone(Builder& b, int lod) {
    // The side's normals lean up by the slope (radius 0.5 over height 1).
    const float ny = 0.5f, nr = 1.0f;
    const int n = lod == 0 ? 20 : lod == 1 ? 10 : lod == 2 ? 6 : 3;
    b.Lathe({{-0.5f, 0.5f, ny, nr, 0}, {0.5f, 0.0f, ny, nr, 1}}, n, lod >= 2);
    b.Disc(-0.5f, 0.5f, Vector3::down(), n);
}

}  // namespace

bool PrimitiveTypeFromName(std::string_view name, PrimitiveType& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = PrimitiveType(i);
            return true;
        }
    if (name == "cube") {
        out = PrimitiveType::Box;
        return true;
    }
    return false;
}

const char* PrimitiveTypeName(PrimitiveType type) { return kNames[size_t(type)]; }

Mesh::Mesh() : id_(g_nextId++) {}

Mesh::~Mesh() {
    std::lock_guard lock(g_releasedMutex);
    g_released.push_back(id_);
}

std::vector<uint64_t> Mesh::TakeReleased() {
    std::lock_guard lock(g_releasedMutex);
    return std::exchange(g_released, {});
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Build(PrimitiveType type, int lod) {
    lod = std::clamp(lod, 0, 3);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = PrimitiveTypeName(type);
    Builder b{*mesh};
    switch (type) {
        case PrimitiveType::Box:
            lod == 3 ? BuildTinyBox(b) : BuildBox(b);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(b, lod);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(b, lod);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(b, lod);
            break;
        case PrimitiveType::Cone:
            BuildCone(b, lod);
            break;
        case PrimitiveType::Plane:
            b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, Vector3::up(), {10, 10});
            break;
        case PrimitiveType::Quad:
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back());
            break;
    }
    mesh->RecalculateBounds();
    return mesh;
}

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, kNames.size()> cache;
    auto& slot = cache[size_t(type)];
    if (!slot) {
        slot = Build(type);
        if (type != PrimitiveType::Box && type != PrimitiveType::Plane && type != PrimitiveType::Quad) {
            slot->lods_[0] = Build(type, 1);
            slot->lods_[1] = Build(type, 2);
        }
        if (type != PrimitiveType::Plane && type != PrimitiveType::Quad) slot->lods_[2] = Build(type, 3);
    }
    return slot;
}
