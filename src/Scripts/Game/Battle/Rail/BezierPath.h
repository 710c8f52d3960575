#pragma once
// A path of cubic Bezier segments through a list of control points (groups of four sharing their ends),
// sampled into PointCount points in all.
#include <vector>

#include "Platform/Math/Math.h"

class BezierPath {
public:
    std::vector<Vector3> PathPoints;
    int PointCount = 100;

    // Appends the path; PathPoints is not emptied first.
    void CreateCurve(const std::vector<Vector3>& controlPoints);
    void DeletePath() { PathPoints.clear(); }
    static Vector3 BezierPathCalculation(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

    int segments() const { return _segments; }

private:
    int _segments = 0;
};
