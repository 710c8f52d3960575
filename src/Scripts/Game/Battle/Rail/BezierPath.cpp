/*
 * Samples a chain of cubic Bezier segments into points, stepping three control points at a time so
 * that neighbouring segments share one.
 */
#include "Scripts/Game/Battle/Rail/BezierPath.h"

void BezierPath::CreateCurve(const std::vector<Vector3>& controlPoints) {
    const int n = int(controlPoints.size());
    // Four control points give 1 segment and seven give 2; three also count as 1, but the loop
    // below then adds nothing.
    _segments = n / 3;
    if (_segments == 0) return;
    const int perSegment = PointCount / _segments;
    const float step = perSegment > 0 ? 1.0f / float(perSegment) : 0.0f;
    for (int i = 0; i < n - 3; i += 3) {
        const Vector3 p0 = controlPoints[i], p1 = controlPoints[i + 1];
        const Vector3 p2 = controlPoints[i + 2], p3 = controlPoints[i + 3];
        // The first point goes in twice (here and at j = 0), and no segment's end is sampled.
        if (i == 0) PathPoints.push_back(BezierPathCalculation(p0, p1, p2, p3, 0));
        for (int j = 0; j < perSegment; ++j)
            PathPoints.push_back(BezierPathCalculation(p0, p1, p2, p3, float(j) * step));
    }
}

// The four weights sum to 1: t = 0 yields p0, and t = 0.5 weighs the points 1/8, 3/8, 3/8 and 1/8.
Vector3 BezierPath::BezierPathCalculation(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1 - t;
    const float tt = t * t, uu = u * u;
    return p0 * (uu * u) + p1 * (3 * uu * t) + p2 * (3 * u * tt) + p3 * (tt * t);
}
