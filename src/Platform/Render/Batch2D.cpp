/*
 * Collects coloured, textured triangles in pixel coordinates and draws each run that shares a
 * texture with one call. Begin sets the GL state and the screen size, Quad and Fan append
 * vertices, and a change of texture or End flushes what has gathered. Depth testing is off, so
 * later shapes cover earlier ones. Flush alone uploads and draws.
 */
#include "Platform/Render/Batch2D.h"

#include <epoxy/gl.h>

#include "Platform/Core/Log.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/ShaderProgram.h"
#include "Platform/Render/Texture.h"
#include "Platform/Window/DriverAllocations.h"

namespace {
// Pixels count from the top left with y down, so y is flipped: on an 800 by 600 screen, (400, 150)
// becomes (0, 0.5). The colour is multiplied by its alpha here to suit the blend function set in
// Begin.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; }
)";
}  // namespace

Batch2D::Batch2D() : program_(std::make_unique<ShaderProgram>()) {
    DriverAllocations driver;
    std::string error;
    if (!program_->Build(kVertex, kFragment, &error)) Log::Error("UI shader: " + error);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Locations, sizes and offsets must match both the shader's inputs and Vertex: two floats of
    // position, two of UV, four of colour.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)(4 * sizeof(float)));
    glBindVertexArray(0);
}

Batch2D::~Batch2D() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void Batch2D::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    texture_ = nullptr;
    vertices_.clear();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // For premultiplied colour: white at alpha 0.5 arrives as 0.5 and is added to half of what
    // lies beneath. End does not restore this state.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    glUniform2f(program_->Uniform("uScreen"), float(width), float(height));
    glUniform1i(program_->Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
}

void Batch2D::Switch(Texture2D& texture) {
    if (texture_ == &texture) return;
    // Must come before the new texture is stored, because Flush binds texture_ for the vertices
    // already gathered. The pointer is borrowed, so a texture has to live until its batch is
    // flushed.
    Flush();
    texture_ = &texture;
}

void Batch2D::Quad(Texture2D& texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                   float v1, Color c) {
    Switch(texture);
    Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
    Vertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    // Two triangles share the diagonal from a to d, six vertices in all, since there is no index
    // buffer.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void Batch2D::Fan(Texture2D& texture, const std::vector<Vertex>& fan) {
    // Leaves before Switch, so an empty fan does not split the batch.
    if (fan.size() < 3) return;
    Switch(texture);
    // Each triangle starts at the first point, so five points give three triangles; the outline
    // should be convex or at least fully visible from that point.
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        vertices_.insert(vertices_.end(), {fan[0], fan[i], fan[i + 1]});
}

void Batch2D::Flush() {
    if (vertices_.empty() || !texture_) {
        vertices_.clear();
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_->glName());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for each batch lets the driver keep the old data for draws still in flight.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    {
        DriverAllocations driver;  // a draw may compile the driver's shader variants
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    }
    RenderSystem::stats().drawCalls++;
    RenderSystem::stats().triangles += int(vertices_.size() / 3);
    // Keeps the vector's capacity, so later batches seldom need to allocate.
    vertices_.clear();
}

void Batch2D::End() {
    Flush();
    glBindVertexArray(0);
    // No pointer to a texture is kept between frames.
    texture_ = nullptr;
}
