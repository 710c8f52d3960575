/*
 * Checks the geometry under the rails: projecting a point onto a straight section, choosing the
 * section of a rail piece, sampling a Bezier path and laying markers on an arc. Sections are built
 * from scene transforms, so those tests run on the train fixture, while the path tests need no
 * world. Projection works in the ground plane and ignores height, whereas the choice of a section
 * looks at z alone.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Scripts/Game/Battle/Rail/BezierPath.h"
#include "Scripts/Game/Battle/Rail/Line.h"
#include "Scripts/Game/CurveRailCreator.h"
#include "TrainWorld.h"

namespace {

struct ProjectCase {
    const char* label;
    Vector3 point;
    Vector3 expected;
};
void PrintTo(const ProjectCase& c, std::ostream* os) { *os << c.label; }

class RailProjection : public TrainTest, public testing::WithParamInterface<ProjectCase> {};

// The line refers to the two transforms rather than to fixed coordinates, so both objects must
// outlive it. The world holds them, which lets the line be returned by value.
Line Section(Vector3 a, Vector3 b) {
    Transform& p0 = GameObject::Create("p0").transform();
    Transform& p1 = GameObject::Create("p1").transform();
    p0.SetPosition(a);
    p1.SetPosition(b);
    return Line(&p0, &p1);
}

TEST_P(RailProjection, ClosestPointOfTheSectionInTheGroundPlane) {
    // The diagonal makes x and z both matter: for (10, 0, 0) the fraction along it is (10*10 +
    // 0*10) / 200 = 0.5, giving (5, 0, 5). Fractions outside 0 to 1 are held at the nearer end.
    const Line line = Section({0, 0, 0}, {10, 0, 10});
    const Vector3 got = line.Project(GetParam().point);
    EXPECT_NEAR(got.x, GetParam().expected.x, 1e-5f);
    EXPECT_EQ(got.y, 0);
    EXPECT_NEAR(got.z, GetParam().expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rail, RailProjection,
                         testing::Values(ProjectCase{"beside the middle", {10, 0, 0}, {5, 0, 5}},
                                         ProjectCase{"before the start", {-3, 0, -4}, {0, 0, 0}},
                                         ProjectCase{"beyond the end", {20, 0, 20}, {10, 0, 10}},
                                         ProjectCase{"height ignored", {10, 7, 0}, {5, 0, 5}}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so each one in the label becomes
                             // an underscore.
                             std::string s = info.param.label;
                             for (char& c : s)
                                 if (c == ' ') c = '_';
                             return s;
                         });

TEST_F(TrainTest, SectionSpansZWithBothEndsIncluded) {
    const Line line = Section({0, 0, 0}, {10, 0, 10});
    // Being far off in x or y does not matter, since only z is compared with the range 0 to 10.
    EXPECT_TRUE(line.ContainsProject({99, 5, 0}));
    EXPECT_TRUE(line.ContainsProject({-50, 0, 10}));
    EXPECT_FALSE(line.ContainsProject({0, 0, 10.01f}));
    EXPECT_FALSE(line.ContainsProject({0, 0, -0.01f}));
}

TEST_F(TrainTest, DegenerateSectionProjectsEverythingOntoItsStart) {
    // The ends are about a thousandth apart, close enough to be treated as one point. Even the
    // last test point, whose x lies between the ends, must give the start exactly, hence the exact
    // comparisons.
    const Line line = Section({2, 0, 3}, {2.001f, 0, 3.0005f});
    for (Vector3 p : {Vector3(10, 0, 10), Vector3(-4, 0, 3), Vector3(2.0005f, 0, 3)}) {
        const Vector3 got = line.Project(p);
        EXPECT_EQ(got.x, 2.0f);
        EXPECT_EQ(got.z, 3.0f);
    }
    float cx = 0, cy = 0;
    // With both ends at (2, 3) the distance from (5, 7) is that of a 3-4-5 triangle, with no
    // division by the zero length.
    EXPECT_NEAR(Line::FindDistanceToSegment(5, 7, 2, 3, 2, 3, cx, cy), 5.0, 1e-6);
}

TEST_F(TrainTest, LaterSectionWinsWhereTwoMeet) {
    CurveRail& rail = CurvePiece("Piece", {{0, 0, 0}, {1, 0, 5}, {3, 0, 10}}, {}, {1, 1, 1});
    world.Step();
    ASSERT_EQ(rail.Lines.size(), 2u);
    // z 5 ends the first section and starts the second, and both include it. The result is a
    // pointer into the rail's own list, so the test can compare addresses.
    EXPECT_EQ(rail.Project({0, 0, 5}), &rail.Lines[1]);
    EXPECT_EQ(rail.Project({0, 0, 2}), &rail.Lines[0]);
    // Past the last section there is no match, and callers get null instead of the nearest
    // section.
    EXPECT_EQ(rail.Project({0, 0, 10.5f}), nullptr);
}

TEST_F(TrainTest, SectionsFollowTheirPointsWhenMoved) {
    CurveRail& rail = CurvePiece("Piece", {{0, 0, 0}, {0, 0, 10}}, {}, {1, 1, 1});
    world.Step();
    rail.Curves[1]->SetPosition({10, 0, 10});
    // No step runs after the move, so the section must read its points at the time of the call.
    // With the old end at (0, 0, 10) the projected x would be 0.
    EXPECT_NEAR(rail.Project({10, 0, 0})->Project({10, 0, 0}).x, 5, 1e-5f);
}

TEST(BezierPathTest, CubicPointsAtStartMiddleAndEnd) {
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 4), p3(4, 0, 8);
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, which gives (2, 1.5, 2.5) here.
    const Vector3 mid = (p0 + p1 * 3 + p2 * 3 + p3) * (1.0f / 8);
    EXPECT_EQ(BezierPath::BezierPathCalculation(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(BezierPath::BezierPathCalculation(p0, p1, p2, p3, 1), p3);
    const Vector3 got = BezierPath::BezierPathCalculation(p0, p1, p2, p3, 0.5f);
    EXPECT_NEAR((got - mid).magnitude(), 0, 1e-5f);
}

// Segments share their end controls, so 4 controls make one, 7 two and 10 three, and a leftover
// control as in 5 or 8 adds nothing. About 100 steps are split among the segments: 1 + 100, 1 +
// 2*50 and 1 + 3*33 points.
struct CountCase {
    int controls;
    size_t points;
    float lastX;  // the last point: its segment's start + 3 t, t one step short of 1
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.controls << " control points"; }

class BezierCounts : public testing::TestWithParam<CountCase> {};

// Control points along x at 0, 1, 2, ...: a segment's point at t lies at its start x + 3t, so the last
// point tells the segments and the step apart.
TEST_P(BezierCounts, FirstPointTwiceAndNoSegmentEnd) {
    std::vector<Vector3> controls;
    for (int i = 0; i < GetParam().controls; ++i) controls.push_back({float(i), 0, 0});
    BezierPath path;
    path.CreateCurve(controls);
    ASSERT_EQ(path.PathPoints.size(), GetParam().points);
    // The start is stored once by itself and again as the first segment's point at t = 0, which is
    // the extra 1 in the counts.
    EXPECT_EQ(path.PathPoints[0], path.PathPoints[1]);
    EXPECT_NEAR(path.PathPoints.back().x, GetParam().lastX, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rail, BezierCounts,
                         testing::Values(CountCase{4, 101, 2.97f}, CountCase{5, 101, 2.97f},
                                         CountCase{7, 101, 5.94f}, CountCase{8, 101, 5.94f},
                                         CountCase{10, 100, 6 + 3 * 32 / 33.0f}),
                         [](const auto& info) { return std::to_string(info.param.controls) + "Controls"; });

TEST(BezierPathTest, AppendsUntilDeletedAndNeedsFourPoints) {
    BezierPath path;
    path.CreateCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_TRUE(path.PathPoints.empty());
    const std::vector<Vector3> four = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    path.CreateCurve(four);
    path.CreateCurve(four);
    // Each call adds 101 points to what is already there, so a caller that redraws has to delete
    // the path first.
    EXPECT_EQ(path.PathPoints.size(), 202u);
    path.DeletePath();
    EXPECT_TRUE(path.PathPoints.empty());
}

TEST_F(TrainTest, CurveRailCreatorLaysAQuarterCircleOfTaggedMarkers) {
    GameObject& g = GameObject::Create("Creator");
    g.transform().SetPosition({5, 0, 5});
    g.AddComponent<CurveRailCreator>();
    world.Step();
    ASSERT_EQ(g.transform().childCount(), 90);
    const Transform& first = *g.transform().GetChild(0);
    const Transform& last = *g.transform().GetChild(89);
    // Local positions are measured from the creator, so its own place at (5, 0, 5) must not show
    // up here.
    EXPECT_NEAR((first.localPosition() - Vector3(10, 0, 0)).magnitude(), 0, 1e-5f);
    // Markers are one degree apart on a radius of 10, from 0 to 89: 10 cos 89° is about 0.1745 and
    // 10 sin 89° about 9.998.
    EXPECT_NEAR(last.localPosition().x, 0.1745f, 1e-3f);
    EXPECT_NEAR(last.localPosition().z, 9.998f, 1e-3f);
    // Marker 45 is turned by minus its angle on the arc. Comparing by angle keeps the tolerance in
    // degrees.
    EXPECT_NEAR(Quaternion::Angle(g.transform().GetChild(45)->localRotation(), Quaternion::Euler(0, -45, 0)),
                0, 0.01f);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Rail").size(), 90u);
    EXPECT_NE(last.gameObject().GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
