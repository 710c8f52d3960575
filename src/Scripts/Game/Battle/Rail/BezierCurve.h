#pragma once
// Draws a Bezier path through its control objects with one blue line object per path section. The path
// is recomputed every frame; the line objects are kept and only made anew when the number of sections
// changes.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Scripts/Game/Battle/Rail/BezierPath.h"

class LineRenderer;

class BezierCurve : public Behaviour {
public:
    std::vector<Ref<GameObject>> Objects;

    void Start() override;
    void Update() override;

    void UpdatePath();
    // A new line object "canvas<n>" under this object, from start to end in its own local space.
    LineRenderer& CreateLine(Vector3 start, Vector3 end, float lineSize, Color c);

    const BezierPath& path() const { return _path; }
    int canvasIndex() const { return _canvasIndex; }

    static void Reflect(Fields<BezierCurve>& f) { f("Objects", &BezierCurve::Objects); }

private:
    void RebuildLines(int count);

    int _canvasIndex = 0;
    BezierPath _path;
    std::vector<Vector3> _controls;
    std::vector<Ref<LineRenderer>> _lines;
};
