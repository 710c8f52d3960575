/*
 * Keeps a chain of line objects in step with a curve whose control objects may move. UpdatePath
 * gathers their positions and resamples the path, and Update then writes the two ends of each
 * line. The line at index i - 1 joins path points i - 1 and i, an order that RebuildLines and
 * Update share.
 */
#include "Scripts/Game/Battle/Rail/BezierCurve.h"

#include <algorithm>
#include <string>

#include "Platform/Render/LineRenderer.h"

REGISTER_COMPONENT(BezierCurve);

namespace {
constexpr float kLineSize = 0.25f;
constexpr Color kBlue(0, 0, 1, 1);
}  // namespace

void BezierCurve::Start() { UpdatePath(); }

void BezierCurve::UpdatePath() {
    _controls.clear();
    // Missing objects are skipped, so later ones move up and the grouping into segments shifts.
    for (const Ref<GameObject>& o : Objects)
        if (o) _controls.push_back(o->transform().position());
    // CreateCurve appends, so without this the path would grow every frame.
    _path.DeletePath();
    _path.CreateCurve(_controls);
}

void BezierCurve::Update() {
    UpdatePath();
    // The list can be shorter or longer than PointCount: with 100, two full segments yield 1 + 2 ×
    // 50 = 101 points, of which 100 are drawn as 99 sections.
    const int points = std::min(_path.PointCount, int(_path.PathPoints.size()));
    const int sections = std::max(points - 1, 0);
    if (sections != int(_lines.size())) RebuildLines(sections);
    for (int i = 1; i <= sections; ++i) {
        LineRenderer* line = _lines[size_t(i - 1)].get();
        if (!line) continue;
        line->SetPosition(0, _path.PathPoints[size_t(i - 1)]);
        line->SetPosition(1, _path.PathPoints[size_t(i)]);
    }
}

void BezierCurve::RebuildLines(int count) {
    for (const Ref<LineRenderer>& line : _lines)
        if (line) Destroy(line->gameObject());
    _lines.clear();
    for (int i = 1; i <= count; ++i)
        _lines.emplace_back(
            &CreateLine(_path.PathPoints[size_t(i - 1)], _path.PathPoints[size_t(i)], kLineSize, kBlue));
}

LineRenderer& BezierCurve::CreateLine(Vector3 start, Vector3 end, float lineSize, Color c) {
    GameObject& obj = GameObject::Create("canvas" + std::to_string(_canvasIndex));
    obj.transform().SetParent(&transform(), true);
    obj.transform().SetRotation(transform().rotation());
    auto& line = obj.AddComponent<LineRenderer>();
    line.sharedMaterial = Material::Create(c);
    line.useWorldSpace = false;
    line.startWidth = lineSize;
    line.endWidth = lineSize;
    line.SetPositions({start, end});
    // Keeps counting across rebuilds, so new lines do not reuse the names of destroyed ones.
    ++_canvasIndex;
    return line;
}
