/*
 * Tests and projects positions against a straight section seen from above, with world z passed as
 * the helper's y and height dropped.
 */
#include "Scripts/Game/Battle/Rail/Line.h"

#include <cmath>

// Both ends must exist, which CurveRail checks first; if P0 has the greater z, nothing is
// contained.
bool Line::ContainsProject(Vector3 pos) const {
    return P0->position().z <= pos.z && pos.z <= P1->position().z;
}

Vector3 Line::Project(Vector3 point) const {
    const Vector3 a = P0->position();
    const Vector3 b = P1->position();
    float x = 0, y = 0;
    FindDistanceToSegment(point.x, point.z, a.x, a.z, b.x, b.z, x, y);
    return {x, 0, y};
}

double Line::FindDistanceToSegment(float px, float py, float p0X, float p0Y, float p1X, float p1Y,
                                   float& closestX, float& closestY) {
    const float dx = p1X - p0X;
    const float dy = p1Y - p0Y;
    closestX = p0X;
    closestY = p0Y;
    // A section of almost no length would make the divisor below nearly 0, so its start serves as
    // the closest point.
    const bool degenerate = double(std::fabs(dx)) <= 0.001 && double(std::fabs(dy)) <= 0.001;
    if (!degenerate) {
        // Fraction along the section: from (0, 0) to (0, 10), the point (3, 4) gives 40 / 100 =
        // 0.4, so the closest point is (0, 4) and the distance 3.
        const float t = ((px - p0X) * dx + (py - p0Y) * dy) / (dx * dx + dy * dy);
        if (t > 1) {
            closestX = p1X;
            closestY = p1Y;
        } else if (t >= 0) {
            closestX = p0X + t * dx;
            closestY = p0Y + t * dy;
        }
    }
    const float ex = px - closestX;
    const float ey = py - closestY;
    return double(std::sqrt(ex * ex + ey * ey));
}
