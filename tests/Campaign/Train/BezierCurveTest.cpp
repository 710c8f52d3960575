/*
 * Checks that a curve component draws its path as a row of child line objects, keeps them from
 * frame to frame and replaces them when their number changes. A test builds a curve with some
 * controls, steps the world so that the component updates, then reads the lines back from the
 * curve's hierarchy. A change to the controls therefore needs another step before the result is
 * inspected.
 */
#include <gtest/gtest.h>

#include "Platform/Render/LineRenderer.h"
#include "Scripts/Game/Battle/Rail/BezierCurve.h"
#include "TrainWorld.h"

namespace {

class BezierCurveTest : public TrainTest {
protected:
    // Controls zigzag in z: 4 of them lie at (0,0,0), (1,0,1), (2,0,0) and (3,0,1). They are not
    // parented to the curve, so its child count covers line objects alone.
    BezierCurve& Curve(int controls) {
        GameObject& g = GameObject::Create("Curve");
        auto& curve = g.AddComponent<BezierCurve>();
        for (int i = 0; i < controls; ++i) AddControl(curve, {float(i), 0, float(i % 2)});
        return curve;
    }
    static void AddControl(BezierCurve& curve, Vector3 at) {
        GameObject& c = GameObject::Create("c" + std::to_string(curve.Objects.size()));
        c.transform().SetPosition(at);
        curve.Objects.emplace_back(&c);
    }
    static std::vector<LineRenderer*> Lines(const BezierCurve& curve) {
        return curve.gameObject().GetComponentsInChildren<LineRenderer>();
    }
};

// One line object per drawn section, however many frames go by: no pile of lines from earlier frames.
TEST_F(BezierCurveTest, KeepsOneLineObjectPerSectionAcrossFrames) {
    BezierCurve& curve = Curve(4);
    world.Step();
    ASSERT_EQ(Lines(curve).size(), 99u);
    world.Step(30);
    EXPECT_EQ(Lines(curve).size(), 99u);
    EXPECT_EQ(curve.canvasIndex(), 99);
    EXPECT_EQ(curve.gameObject().transform().childCount(), 99);
}

TEST_F(BezierCurveTest, LinesFollowTheControlPointsEveryFrame) {
    BezierCurve& curve = Curve(4);
    world.Step();
    curve.Objects[3]->transform().SetPosition({30, 0, 30});
    world.Step();
    const std::vector<LineRenderer*> lines = Lines(curve);
    // Must hold before back() is called, which is undefined on an empty vector.
    ASSERT_EQ(lines.size(), 99u);
    const std::vector<Vector3>& path = curve.path().PathPoints;
    EXPECT_EQ(lines.back()->positions[0], path[98]);
    EXPECT_EQ(lines.back()->positions[1], path[99]);
    // A Bezier curve stays within the hull of its controls, so before the move no x could exceed
    // 3.
    EXPECT_GT(path[99].x, 25);
}

// Made anew only when the number of sections changes: 4 controls give 99, 6 give 50, 3 none.
TEST_F(BezierCurveTest, RebuildsLinesOnlyWhenTheSectionCountChanges) {
    BezierCurve& curve = Curve(4);
    world.Step();
    AddControl(curve, {4, 0, 0});
    AddControl(curve, {5, 0, 1});
    world.Step(2);
    EXPECT_EQ(Lines(curve).size(), 50u);
    // The index keeps counting across rebuilds: 99 first lines plus 50 new ones.
    EXPECT_EQ(curve.canvasIndex(), 149);
    Destroy(*curve.Objects[5]);
    Destroy(*curve.Objects[4]);
    Destroy(*curve.Objects[3]);
    world.Step(2);
    EXPECT_TRUE(Lines(curve).empty());
    EXPECT_TRUE(curve.path().PathPoints.empty());
}

TEST_F(BezierCurveTest, LineObjectsAreNamedBlueAndDrawnInTheirOwnSpace) {
    BezierCurve& curve = Curve(4);
    curve.gameObject().transform().SetPosition({3, 0, 0});
    world.Step();
    const Transform* first = curve.gameObject().transform().GetChild(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "canvas0");
    EXPECT_EQ(curve.gameObject().transform().GetChild(98)->gameObject().name, "canvas98");
    // The line object stays at the world origin although its parent is at x 3, so points given in
    // its own space are not shifted by the parent.
    EXPECT_EQ(first->position(), Vector3::zero());
    const LineRenderer& line = *first->gameObject().GetComponent<LineRenderer>();
    EXPECT_FALSE(line.useWorldSpace);
    EXPECT_EQ(line.startWidth, 0.25f);
    EXPECT_EQ(line.endWidth, 0.25f);
    ASSERT_TRUE(line.sharedMaterial);
    EXPECT_EQ(line.sharedMaterial->color, Color(0, 0, 1, 1));
}

}  // namespace
