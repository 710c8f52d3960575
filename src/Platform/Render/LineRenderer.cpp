/*
 * Edits a line's points, converts them to world space and computes the box around them.
 */
#include "Platform/Render/LineRenderer.h"

#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0) return;
    // Writing index 5 of a two-point line grows it to six, with default points between.
    if (size_t(index) >= positions.size()) positions.resize(size_t(index) + 1);
    positions[size_t(index)] = p;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = positions[size_t(index)];
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform().position(), Vector3::zero());
    Bounds b(WorldPosition(0), Vector3::zero());
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    // The ribbon can turn any way, so half the wider end pads each axis: widths 0.1 and 0.3 give
    // 0.15.
    float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3(w, w, w);
    return b;
}
