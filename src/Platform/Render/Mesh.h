#pragma once
// Triangle meshes. The primitives (box, sphere, capsule, cylinder, cone, plane, quad) are built once
// and shared; template data composes characters and props from them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Data/Reflect.h"
#include "Platform/Math/Bounds.h"
#include "Platform/Math/Math.h"

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };
// "box", "sphere", … for data files; false when the name is unknown.
bool PrimitiveTypeFromName(std::string_view name, PrimitiveType& out);
const char* PrimitiveTypeName(PrimitiveType type);

// Data names: "box" (or "cube"), "sphere", "capsule", "cylinder", "cone", "plane", "quad".
inline const EnumTable& OutbreakEnumTable(PrimitiveType*) {
    static const EnumTable table =
        MakeEnumTable("box, sphere, capsule, cylinder, cone, plane, quad, cube", {0, 1, 2, 3, 4, 5, 6, 0});
    return table;
}

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Call after editing the arrays so the renderer uploads them again.
    void MarkChanged() {
        ++version_;
        RecalculateBounds();
    }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices.size() / 3; }

    // Sizes as the game's templates expect: box 1×1×1, sphere Ø1, capsule and cylinder Ø1 × 2 high,
    // cone Ø1 × 1 high, plane 10×10 on x–z facing up, quad 1×1 on x–y facing −z. All centred.
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
    // lod 0 full detail, 1 coarse, 2 far (only round shapes differ), 3 tiny (boxes too).
    static std::shared_ptr<Mesh> Build(PrimitiveType type, int lod = 0);
    // Fewer triangles of the same shape: level 1 small on screen and for shadows, 2 far away, 3 a few
    // pixels high (the mesh itself when it has no such level).
    const Mesh& Lod(int level) const {
        const auto& m = level >= 1 && level <= 3 ? lods_[size_t(level - 1)] : nullptr;
        return m ? *m : *this;
    }
    // The level for a shape covering `share` of the view's height: under 10 % coarse, under 3.2 % far,
    // and tiny under 2 % for round shapes but under 1.2 % for boxes, whose flat faces stay crisp longer
    // (at 720 lines: 72, 23, 14 and 9 pixels).
    int LodLevel(float share) const {
        const float tiny = lods_[0] ? 0.02f : 0.012f;
        return share < tiny ? 3 : share < 0.032f ? 2 : share < 0.1f ? 1 : 0;
    }

    // Meshes whose GPU copies can go (the renderer drains this each frame).
    static std::vector<uint64_t> TakeReleased();

private:
    Bounds bounds_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::array<std::shared_ptr<Mesh>, 3> lods_;
};
