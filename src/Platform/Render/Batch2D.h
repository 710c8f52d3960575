#pragma once
// Screen-space textured triangles in pixels (origin top left, y down), batched by texture: the UI
// and the stats overlay draw through it over the 3D scene, in the order given (the window has no
// depth buffer).
#include <memory>
#include <vector>

#include "Platform/Math/Math.h"

class Texture2D;
class ShaderProgram;

class Batch2D {
public:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    Batch2D();
    ~Batch2D();

    void Begin(int width, int height);
    void Quad(Texture2D& texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, Color color);
    // A convex fan around the first vertex (radial fills).
    void Fan(Texture2D& texture, const std::vector<Vertex>& fan);
    void End();

private:
    void Switch(Texture2D& texture);
    void Flush();
    std::unique_ptr<ShaderProgram> program_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    Texture2D* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};
