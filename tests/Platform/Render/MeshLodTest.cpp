// The primitives' coarser levels of detail: each is the same closed shape with fewer triangles, its
// faces wound outward, no triangle without area, and every vertex used.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Platform/Render/Mesh.h"

namespace {

struct LodCase {
    PrimitiveType type;
    int level;
};

void PrintTo(const LodCase& c, std::ostream* os) { *os << PrimitiveTypeName(c.type) << " level " << c.level; }

class MeshLod : public testing::TestWithParam<LodCase> {};

TEST_P(MeshLod, KeepsTheShapeWithFewerTriangles) {
    const auto [type, level] = GetParam();
    const Mesh& full = *Mesh::Primitive(type);
    const Mesh& lod = full.Lod(level);
    ASSERT_FALSE(lod.indices.empty());
    EXPECT_LE(lod.triangleCount(), full.triangleCount());
    // Inside the full shape's box and as tall, so culling by that box stays right and a swap does not pop.
    const Vector3 lo = lod.bounds().min(), hi = lod.bounds().max();
    const Vector3 fullLo = full.bounds().min(), fullHi = full.bounds().max();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(lo[axis], fullLo[axis] - 1e-4f) << axis;
        EXPECT_LE(hi[axis], fullHi[axis] + 1e-4f) << axis;
    }
    EXPECT_NEAR(hi.y - lo.y, fullHi.y - fullLo.y, 1e-4f);

    std::set<uint32_t> used;
    for (size_t t = 0; t < lod.indices.size(); t += 3) {
        const uint32_t a = lod.indices[t], b = lod.indices[t + 1], c = lod.indices[t + 2];
        ASSERT_LT(std::max({a, b, c}), lod.vertices.size());
        used.insert({a, b, c});
        const Vector3 pa = lod.vertices[a], pb = lod.vertices[b], pc = lod.vertices[c];
        const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
        EXPECT_GT(face.magnitude(), 1e-6f) << "triangle " << t / 3 << " has no area";
        // Counter-clockwise from outside: in this left-handed frame the cross product points inward.
        const Vector3 outward = lod.normals[a] + lod.normals[b] + lod.normals[c];
        EXPECT_LT(Vector3::Dot(face, outward), 0) << "triangle " << t / 3 << " faces inward";
    }
    // The far and tiny levels share their poles and seams: no vertex is left over to be shaded.
    if (level >= 2) {
        EXPECT_EQ(used.size(), lod.vertices.size()) << "vertices no triangle uses";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshLod,
    testing::Values(LodCase{PrimitiveType::Sphere, 1}, LodCase{PrimitiveType::Sphere, 2},
                    LodCase{PrimitiveType::Sphere, 3}, LodCase{PrimitiveType::Capsule, 2},
                    LodCase{PrimitiveType::Capsule, 3}, LodCase{PrimitiveType::Cylinder, 2},
                    LodCase{PrimitiveType::Cylinder, 3}, LodCase{PrimitiveType::Cone, 3},
                    LodCase{PrimitiveType::Box, 3}),
    [](const testing::TestParamInfo<LodCase>& info) {
        return std::string(PrimitiveTypeName(info.param.type)) + "Level" + std::to_string(info.param.level);
    });

// Boxes keep their crisp faces longer than round shapes go down to the tiny level.
TEST(MeshLodLevel, RoundShapesGoTinySoonerThanBoxes) {
    const Mesh& sphere = *Mesh::Primitive(PrimitiveType::Sphere);
    const Mesh& box = *Mesh::Primitive(PrimitiveType::Box);
    struct Row {
        float share;
        int round, boxLevel;
    } rows[] = {{0.5f, 0, 0}, {0.05f, 1, 1}, {0.025f, 2, 2}, {0.015f, 3, 2}, {0.01f, 3, 3}};
    for (const Row& r : rows) {
        EXPECT_EQ(sphere.LodLevel(r.share), r.round) << r.share;
        EXPECT_EQ(box.LodLevel(r.share), r.boxLevel) << r.share;
    }
}

}  // namespace
