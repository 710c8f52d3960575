#pragma once
// A polyline drawn as a ribbon that faces the camera, its width and colour blending from start to end.
#include <vector>

#include "Platform/Render/Renderer.h"

class LineRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "LineRenderer";

    std::vector<Vector3> positions;
    // False: positions are in the object's local space and follow it.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return int(positions.size()); }
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    void SetPosition(int index, Vector3 p);
    Vector3 WorldPosition(int index) const;
    Bounds bounds() const override;
    Kind kind() const override { return Kind::Line; }

    static void Reflect(Fields<LineRenderer>& f) {
        f("positions", &LineRenderer::positions)("useWorldSpace", &LineRenderer::useWorldSpace);
        f("startWidth", &LineRenderer::startWidth)("endWidth", &LineRenderer::endWidth);
        f("startColor", &LineRenderer::startColor)("endColor", &LineRenderer::endColor);
    }
};
