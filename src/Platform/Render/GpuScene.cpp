#include "Platform/Render/GpuScene.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "Platform/Core/Log.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Shaders.h"
#include "Platform/Render/Texture.h"
#include "Platform/Window/DriverAllocations.h"
#include "Platform/Window/Window.h"

GpuScene::GpuScene() {
    DriverAllocations driver;
    std::string error;
    auto build = [&](ShaderProgram& p, const std::string& defines) {
        return p.Build((defines + Shaders::kLitVertex).c_str(), (defines + Shaders::kLitFragment).c_str(),
                       &error);
    };
    const std::string patternedDefine = "#define PATTERNED 1\n", evenDefine = "#define EVEN_LIGHT 1\n",
                      vertexDefine = evenDefine + "#define VERTEX_SHADOW 1\n";
    if (!build(lit, "") || !build(patterned, patternedDefine) || !build(evenLit, evenDefine) ||
        !build(evenPatterned, evenDefine + patternedDefine) || !build(vertexLit, vertexDefine) ||
        !build(vertexPatterned, vertexDefine + patternedDefine) ||
        !depth.Build(Shaders::kDepthVertex, Shaders::kDepthFragment, &error) ||
        !flat.Build(Shaders::kFlatVertex, Shaders::kFlatFragment, &error) ||
        !present.Build(Shaders::kPresentVertex, Shaders::kPresentFragment, &error)) {
        Log::Error("renderer: " + error);
        return;
    }
    glGenBuffers(1, &instanceVbo);
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // 16 bits resolve 5 mm across the light's 300 m of depth, plenty with the polygon offset; half
    // the bytes of a 24-bit map, which the software rasteriser's shadow lookups feel more than the
    // few extra instructions of the narrower format.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Warning("shadow map unavailable");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &flatVao);
    glGenBuffers(1, &flatVbo);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)(5 * sizeof(float)));
    glBindVertexArray(0);
    ok = true;
}

GpuScene::~GpuScene() {
    if (!Window::Current()) return;  // the context, and everything in it, is already gone
    for (auto& [id, m] : meshes) Free(m);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    glDeleteBuffers(1, &flatVbo);
    glDeleteVertexArrays(1, &flatVao);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteVertexArrays(1, &presentVao);
    glDeleteRenderbuffers(1, &sceneDepth);
}

void GpuScene::Free(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

GpuScene::GpuMesh& GpuScene::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.id()];
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> data;
    data.reserve(mesh.vertices.size() * 8);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = mesh.vertices[i];
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), (void*)(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = int(mesh.indices.size());
    g.version = mesh.version();
    return g;
}

void GpuScene::ReleaseMeshes() {
    for (uint64_t id : Mesh::TakeReleased()) {
        auto it = meshes.find(id);
        if (it == meshes.end()) continue;
        Free(it->second);
        meshes.erase(it);
    }
}

// Hands the frame's instances to the driver in one upload, into a buffer kept from frame to
// frame (the last frame's draws are done once it has been shown), rather than a buffer orphaned,
// and so allocated afresh by the driver, for every draw.
void GpuScene::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = frameInstances.size() * sizeof(Instance);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), frameInstances.data());
}

// Draws `count` instances of one mesh from `first` on in the frame's instance buffer.
void GpuScene::DrawInstanced(const Mesh& mesh, size_t first, size_t count) {
    if (count == 0) return;
    GpuMesh& g = Upload(mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(GLuint(3 + i));
        glVertexAttribPointer(GLuint(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              (void*)(first * sizeof(Instance) + size_t(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(GLuint(3 + i), 1);
    }
    {
        DriverAllocations driver;  // a draw may compile the driver's shader variants
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    }
    RenderStats& s = RenderSystem::stats();
    s.drawCalls++;
    s.triangles += g.indexCount / 3 * int(count);
}

// Hands the software rasteriser a pass in parts of some 15,000 triangles, which keeps each part's
// bins small: a crowd of small shapes draws a few per cent faster, a level the same. It buys no
// overlap: llvmpipe fills each part before glFlush returns.
void GpuScene::FlushEvery(size_t& pending, size_t triangles) {
    constexpr size_t kFlushTriangles = 15000;
    pending += triangles;
    if (pending < kFlushTriangles) return;
    glFlush();
    pending = 0;
}

// Picks the program for the material (plain or patterned) and the shade, and sets the material's
// uniforms.
void GpuScene::SetMaterialUniforms(const Material& m, Shade shade) {
    const bool plain = m.texture == ProceduralTexture::None;
    ShaderProgram& p = shade == Shade::Mapped   ? (plain ? lit : patterned)
                       : shade == Shade::Vertex ? (plain ? vertexLit : vertexPatterned)
                                                : (plain ? evenLit : evenPatterned);
    if (current != &p) {
        p.Use();
        current = &p;
    }
    if (!plain) {
        glUniform1i(p.Uniform("uPattern"), int(m.texture));
        glUniform4f(p.Uniform("uPatternColor"), m.textureColor.r, m.textureColor.g, m.textureColor.b, 1);
        glUniform1f(p.Uniform("uPatternScale"), m.textureScale);
    }
    glUniform1f(p.Uniform("uSmooth"), m.smoothness);
    glUniform1i(p.Uniform("uUnlit"), m.unlit ? 1 : 0);
}

void GpuScene::DrawFlat(Texture2D& texture, bool additive) {
    if (flatVerts.empty()) return;
    glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.glName());
    SubmitFlat();
}

// Draws and empties flatVerts with the program and state in use.
void GpuScene::SubmitFlat() {
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flatVerts.size() * sizeof(FlatVertex)), flatVerts.data(),
                 GL_STREAM_DRAW);
    {
        DriverAllocations driver;
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(flatVerts.size()));
    }
    RenderStats& s = RenderSystem::stats();
    s.drawCalls++;
    s.triangles += int(flatVerts.size() / 3);
    flatVerts.clear();
}

void GpuScene::PushQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color col, Color col2) {
    // a b at the start (colour col), c d at the end (col2); uv spans the sprite.
    FlatVertex va{a.x, a.y, a.z, 0, 1, col.r, col.g, col.b, col.a};
    FlatVertex vb{b.x, b.y, b.z, 1, 1, col.r, col.g, col.b, col.a};
    FlatVertex vc{c.x, c.y, c.z, 1, 0, col2.r, col2.g, col2.b, col2.a};
    FlatVertex vd{d.x, d.y, d.z, 0, 0, col2.r, col2.g, col2.b, col2.a};
    flatVerts.insert(flatVerts.end(), {va, vb, vc, va, vc, vd});
}

void GpuScene::CollectOccluders(const RenderSystem::OccluderSource& source) {
    occluderRects.clear();
    if (source) source(occluderRects);
}

// Marks the opaque panel rectangles in the depth buffer (nothing in colour), `inset` window pixels
// inside their edges: a scaled-down scene keeps drawing the texels the upscale filter blends into
// the pixels beside a panel.
void GpuScene::MarkOccluders(int w, int h, float inset) {
    for (const auto& r : occluderRects) {
        const float x0 = r.x0 + inset, y0 = r.y0 + inset, x1 = r.x1 - inset, y1 = r.y1 - inset;
        if (x1 <= x0 || y1 <= y0) continue;
        PushQuad({x0, y0, r.depth}, {x1, y0, r.depth}, {x1, y1, r.depth}, {x0, y1, r.depth}, Color::white(),
                 Color::white());
    }
    if (flatVerts.empty()) return;
    // Pixels (origin top left) to clip space; the depth z to 2z − 1.
    const glm::mat4 pixels(2.0f / float(w), 0, 0, 0, 0, -2.0f / float(h), 0, 0, 0, 0, 2, 0, -1, 1, -1, 1);
    depth.Use();
    glUniformMatrix4fv(depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(pixels));
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(3 + i, identity[i]);  // the model matrix
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    SubmitFlat();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

bool GpuScene::BindSceneTarget(int w, int h, bool stretched) {
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenVertexArrays(1, &presentVao);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    if (w != sceneW || h != sceneH) {
        DriverAllocations driver;
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        // Unsized, from blue-green-red-alpha bytes: the driver keeps the window's own pixel layout,
        // which llvmpipe stretches with its fast integer path (a red-first target costs it a general
        // filtered lookup, some 10 ms of a frame at 1280x720).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        sceneFilter = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Said once: every frame tries again, and draws into the window without a depth test.
            if (sceneW != -1) Log::Error("renderer: the scene's off-screen target cannot be made");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            sceneW = sceneH = -1;
            return false;
        }
        sceneW = w;
        sceneH = h;
    }
    // One texel a pixel at full size copies fastest unfiltered; a smaller scene is stretched with
    // the bilinear filter.
    const int filter = stretched ? GL_LINEAR : GL_NEAREST;
    if (filter != sceneFilter) {
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        sceneFilter = filter;
    }
    return true;
}

// The scene over the window: one quad, as two triangles, which llvmpipe recognises as a rectangle.
void GpuScene::PresentScene(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    present.Use();
    glUniform1i(present.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindVertexArray(presentVao);
    {
        DriverAllocations driver;
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);  // never sampled while the next frame draws into it
    RenderSystem::stats().drawCalls++;
}
