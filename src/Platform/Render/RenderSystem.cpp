#include "Platform/Render/RenderSystem.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/ShaderProgram.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Window/DriverAllocations.h"
#include "Platform/Window/Window.h"

namespace {

// Lighting and fog are worked out per vertex (the meshes are small and the look is flat and
// friendly), so a pixel costs one filtered shadow tap and a multiply-add: cheap enough for software GL
// and for phones. Materials with a procedural texture use the PATTERNED variant, which keeps the
// surface colour apart so the pattern can change it per pixel. The EVEN_LIGHT variant, for what takes
// no shadows, skips the tap.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
uniform float uSmooth;
uniform int uUnlit;
#ifdef PATTERNED
out vec4 vUV;       // xy: uv; z, w: the sunlight on the surface colour and the highlight (shadowed)
out vec3 vBase;
out vec3 vAmbient;  // times the surface colour, not shadowed
out vec3 vConstant; // glow and fog
#else
out vec3 vUnshadowed;
out vec3 vShadowed;
#endif
#ifndef EVEN_LIGHT
out vec3 vShadow;  // shadow map position (z 0 when the surface takes no shadows)
#endif
flat out float vAlpha;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    mat3 m3 = mat3(model);
    // Inverse-transpose of rotation × scale, without an inverse per vertex.
    vec3 inv = vec3(1.0 / dot(m3[0], m3[0]), 1.0 / dot(m3[1], m3[1]), 1.0 / dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal * inv));
    vec3 toEye = uCameraPos - world.xyz;
    float dist = length(toEye);
    vec3 ambient = vec3(1.0);
    float direct = 0.0, specular = 0.0;  // times the light's colour
    if (uUnlit == 0) {
        vec3 l = -uLightDir;
        vec3 v = toEye / max(dist, 0.0001);
        float ndl = max(dot(n, l), 0.0);
        // A soft rim keeps characters readable against the ground.
        float edge = 1.0 - max(dot(n, v), 0.0);
        float rim = edge * edge * edge * 0.18;
        ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) * (1.0 + rim);
        direct = ndl;
        if (uSmooth > 0.0) {
            // Schlick's stand-in for pow(x, e): the same highlight for a division instead of a log
            // and an exp per vertex, which the software rasteriser feels.
            float e = 8.0 + uSmooth * 56.0;
            float x = max(dot(n, normalize(l + v)), 0.0);
            specular = x / (e - e * x + x) * uSmooth * ndl;
        }
    }
    float fog = uFog.z > 0.5 ? clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    float keep = 1.0 - fog;
#ifdef PATTERNED
    vUV = vec4(aUV, direct * keep, specular * keep);
    vBase = iColor.rgb;
    vAmbient = ambient * keep;
    vConstant = iEmission.rgb * keep + uFogColor * fog;
#else
    vUnshadowed = (iColor.rgb * ambient + iEmission.rgb) * keep + uFogColor * fog;
    vShadowed = uLightColor * ((iColor.rgb * direct + specular) * keep);
#endif
#ifndef EVEN_LIGHT
    vec4 sp = uShadowMatrix * world;
    vShadow = vec3(sp.xy / sp.w, iEmission.a > 0.5 ? sp.z / sp.w : 0.0);
#endif
    vAlpha = iColor.a;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
#ifdef PATTERNED
in vec4 vUV;
in vec3 vBase;
in vec3 vAmbient;
in vec3 vConstant;
uniform vec3 uLightColor;
uniform int uPattern;
uniform vec4 uPatternColor;
uniform float uPatternScale;
#else
in vec3 vUnshadowed;
in vec3 vShadowed;
#endif
flat in float vAlpha;
#ifndef EVEN_LIGHT
in vec3 vShadow;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
#endif
layout(location = 0) out vec4 fragColor;

#ifdef PATTERNED
// A sine-free hash: the software rasteriser's sine is a long polynomial per pixel.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

vec3 pattern(vec3 base) {
    vec2 g = vUV.xy * uPatternScale;
    if (uPattern == 1) return mix(base, uPatternColor.rgb, step(0.5, fract(g.x)));
    if (uPattern == 2) {
        vec2 c = floor(g);
        return mix(base, uPatternColor.rgb, mod(c.x + c.y, 2.0));
    }
    vec2 f = fract(g);
    float w = step(0.22, f.x) * step(f.x, 0.78) * step(0.28, f.y) * step(f.y, 0.82);
    float lit = step(0.6, hash(floor(g)));
    vec3 glass = mix(uPatternColor.rgb, vec3(1.0, 0.92, 0.65), lit * 0.7);
    return mix(base, glass, w);
}
#endif

void main() {
#ifdef EVEN_LIGHT
    const float lit = 1.0;
#else
    // One tap: the comparison sampler filters the four texels around it.
    // No test per pixel: the map's outermost texels are never drawn, so beyond it the clamped lookup
    // reads open sky, and surfaces that take no shadows compare at depth 0, nearer than anything.
    float lit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow.xyz));
#endif
#ifdef PATTERNED
    vec3 base = pattern(vBase);
    vec3 color = base * vAmbient + uLightColor * (lit * (base * vUV.z + vUV.w)) + vConstant;
#else
    vec3 color = vUnshadowed + vShadowed * lit;
#endif
    fragColor = vec4(color, vAlpha);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0); }
)";
const char* kDepthFragment = R"(
void main() {}
)";

const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUV = aUV;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* kFlatFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform vec3 uCameraPos;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUV) * vColor;
    if (uFog.z > 0.5) {
        float f = clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor * c.a, f);
    }
    fragColor = c;
}
)";

// The scaled-down scene stretched over the window: a quad over it, one filtered tap a pixel. On
// llvmpipe this costs some 35 instructions a window pixel, what a fifth of the full-size scene's
// pixels would.
const char* kPresentVertex = R"(
out vec2 vUV;
void main() {
    vec2 uv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUV = uv;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kPresentFragment = R"(
in vec2 vUV;
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uScene, vUV); }
)";

constexpr int kShadowSize = 1024;

struct Instance {
    float model[16];
    float color[4];
    float emission[4];  // rgb glow, a = receives shadows
};

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint64_t version = 0;
};

struct FlatVertex {
    float x, y, z, u, v, r, g, b, a;
};

// How a surface takes the sun's shadows: from the shadow map, or not at all (an even light, with no
// shadow-map tap to pay for).
enum class Shade : uint64_t { Mapped, Even };

// Surfaces whose top lies this close to y = 0 are the ground: roads, pavements, grass. They cast no
// shadows: they could only darken what they lie on, and a level's ground would fill the whole shadow
// map every frame.
constexpr float kGroundTop = 0.1f;

struct Batch {
    const Mesh* mesh = nullptr;
    Material* material = nullptr;
    Shade shade = Shade::Mapped;
    std::vector<Instance> visible;
    std::vector<Instance> casters;
    size_t visibleFirst = 0, castersFirst = 0;  // where they start in the frame's instance buffer
    // Of its visible instances: the largest share of the view's height one covers, and the nearest.
    float largest = 0, nearest = 0;
};

struct Plane {
    glm::vec3 n;
    float d;
};

std::array<Plane, 6> FrustumPlanes(const glm::mat4& m) {
    std::array<Plane, 6> p;
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            glm::vec4 row(m[0][3] + sign * m[0][i], m[1][3] + sign * m[1][i], m[2][3] + sign * m[2][i],
                          m[3][3] + sign * m[3][i]);
            float len = glm::length(glm::vec3(row));
            p[size_t(i * 2 + s)] = {glm::vec3(row) / len, row.w / len};
        }
    return p;
}

bool SphereVisible(const std::array<Plane, 6>& planes, glm::vec3 c, float r) {
    for (const Plane& p : planes)
        if (glm::dot(p.n, c) + p.d < -r) return false;
    return true;
}

void SetInstance(Instance& in, const glm::mat4& m, const Material& mat, bool receive) {
    std::memcpy(in.model, glm::value_ptr(m), sizeof in.model);
    in.color[0] = mat.color.r;
    in.color[1] = mat.color.g;
    in.color[2] = mat.color.b;
    in.color[3] = mat.color.a;
    in.emission[0] = mat.emissionColor.r;
    in.emission[1] = mat.emissionColor.g;
    in.emission[2] = mat.emissionColor.b;
    in.emission[3] = receive && !mat.unlit ? 1.0f : 0.0f;
}

}  // namespace

RenderSystem::DebugLineSource& DebugSource() {
    static RenderSystem::DebugLineSource source;
    return source;
}

class GpuScene {
public:
    bool ok = false;
    ShaderProgram lit, patterned, evenLit, evenPatterned, depth, flat, present;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    unsigned instanceVbo = 0;
    size_t instanceCapacity = 0;
    unsigned shadowFbo = 0, shadowTex = 0;
    unsigned flatVao = 0, flatVbo = 0;
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& k) const noexcept {
            return std::hash<uint64_t>()(k.first * 0x9e3779b97f4a7c15ull ^ k.second);
        }
    };
    // By mesh and material id; reused frame to frame.
    std::unordered_map<std::pair<uint64_t, uint64_t>, Batch, PairHash> batches;
    std::vector<FlatVertex> flatVerts;
    std::vector<Instance> frameInstances;

    GpuScene() {
        DriverAllocations driver;
        std::string error;
        auto build = [&](ShaderProgram& p, const std::string& defines) {
            return p.Build((defines + kLitVertex).c_str(), (defines + kLitFragment).c_str(), &error);
        };
        const std::string patternedDefine = "#define PATTERNED 1\n", evenDefine = "#define EVEN_LIGHT 1\n";
        if (!build(lit, "") || !build(patterned, patternedDefine) || !build(evenLit, evenDefine) ||
            !build(evenPatterned, evenDefine + patternedDefine) ||
            !depth.Build(kDepthVertex, kDepthFragment, &error) ||
            !flat.Build(kFlatVertex, kFlatFragment, &error) ||
            !present.Build(kPresentVertex, kPresentFragment, &error)) {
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
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Warning("shadow map unavailable");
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

    ~GpuScene() {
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

    static void Free(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    GpuMesh& Upload(const Mesh& mesh) {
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
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        g.indexCount = int(mesh.indices.size());
        g.version = mesh.version();
        return g;
    }

    void ReleaseMeshes() {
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
    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const size_t bytes = frameInstances.size() * sizeof(Instance);
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), frameInstances.data());
    }

    // Draws `count` instances of one mesh from `first` on in the frame's instance buffer.
    void DrawInstanced(const Mesh& mesh, size_t first, size_t count) {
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
    static void FlushEvery(size_t& pending, size_t triangles) {
        constexpr size_t kFlushTriangles = 15000;
        pending += triangles;
        if (pending < kFlushTriangles) return;
        glFlush();
        pending = 0;
    }

    // Picks the program for the material (plain or patterned) and the shade, and sets the material's
    // uniforms.
    void SetMaterialUniforms(const Material& m, Shade shade) {
        const bool plain = m.texture == ProceduralTexture::None;
        ShaderProgram& p = shade == Shade::Mapped ? (plain ? lit : patterned) : (plain ? evenLit : evenPatterned);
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
    ShaderProgram* current = nullptr;

    void DrawFlat(Texture2D& texture, bool additive) {
        if (flatVerts.empty()) return;
        glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture.glName());
        SubmitFlat();
    }

    // Draws and empties flatVerts with the program and state in use.
    void SubmitFlat() {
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

    void PushQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color col, Color col2) {
        // a b at the start (colour col), c d at the end (col2); uv spans the sprite.
        FlatVertex va{a.x, a.y, a.z, 0, 1, col.r, col.g, col.b, col.a};
        FlatVertex vb{b.x, b.y, b.z, 1, 1, col.r, col.g, col.b, col.a};
        FlatVertex vc{c.x, c.y, c.z, 1, 0, col2.r, col2.g, col2.b, col2.a};
        FlatVertex vd{d.x, d.y, d.z, 0, 0, col2.r, col2.g, col2.b, col2.a};
        flatVerts.insert(flatVerts.end(), {va, vb, vc, va, vc, vd});
    }

    // This frame's opaque panel rectangles, asked for once and marked in each depth buffer drawn.
    std::vector<RenderSystem::ScreenOccluder> occluderRects;
    void CollectOccluders(const RenderSystem::OccluderSource& source) {
        occluderRects.clear();
        if (source) source(occluderRects);
    }

    // Marks the opaque panel rectangles in the depth buffer (nothing in colour), `inset` window pixels
    // inside their edges: a scaled-down scene keeps drawing the texels the upscale filter blends into
    // the pixels beside a panel.
    void MarkOccluders(int w, int h, float inset) {
        for (const auto& r : occluderRects) {
            const float x0 = r.x0 + inset, y0 = r.y0 + inset, x1 = r.x1 - inset, y1 = r.y1 - inset;
            if (x1 <= x0 || y1 <= y0) continue;
            PushQuad({x0, y0, r.depth}, {x1, y0, r.depth}, {x1, y1, r.depth}, {x0, y1, r.depth},
                     Color::white(), Color::white());
        }
        if (flatVerts.empty()) return;
        // Pixels (origin top left) to clip space; the window depth z to 2z − 1.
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

    // The off-screen target of a scaled-down scene: colour and depth, remade when the size changes.
    unsigned sceneFbo = 0, sceneColor = 0, sceneDepth = 0, presentVao = 0;
    int sceneW = 0, sceneH = 0;
    bool BindSceneTarget(int w, int h) {
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenVertexArrays(1, &presentVao);
            glGenRenderbuffers(1, &sceneDepth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        if (w == sceneW && h == sceneH) return true;
        DriverAllocations driver;
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("render scale unavailable: the scene is drawn at the window's size");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            sceneW = sceneH = -1;
            return false;
        }
        sceneW = w;
        sceneH = h;
        return true;
    }

    // The scaled scene stretched over the window (filtered), and the window's depth made ready for
    // the interface: cleared, with the panels marked at full size.
    void PresentScene(int w, int h) {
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
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);  // never sampled while the next frame draws into it
        RenderSystem::stats().drawCalls++;
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        MarkOccluders(w, h, 0);
    }

    void Draw(const std::vector<Renderer*>& renderers, const std::vector<BillboardSource*>& billboards,
              const RenderSystem::OccluderSource& occluders, float scale);
};

void GpuScene::Draw(const std::vector<Renderer*>& renderers, const std::vector<BillboardSource*>& billboards,
                    const RenderSystem::OccluderSource& occluders, float scale) {
    RenderStats& stats = RenderSystem::stats();
    const int fullW = Screen::width(), fullH = Screen::height();
    Camera* cam = Camera::main();
    CollectOccluders(occluders);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fullW, fullH);
    glDepthMask(GL_TRUE);
    stats.sceneWidth = fullW;
    stats.sceneHeight = fullH;
    if (!cam) {
        glClearColor(0.09f, 0.1f, 0.13f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MarkOccluders(fullW, fullH, 0);
        return;
    }
    // At full scale the scene goes straight to the window, at no cost over an unscaled renderer.
    const int scaledW = std::max(1, int(std::lround(float(fullW) * scale)));
    const int scaledH = std::max(1, int(std::lround(float(fullH) * scale)));
    const bool scaled = (scaledW < fullW || scaledH < fullH) && BindSceneTarget(scaledW, scaledH);
    const unsigned target = scaled ? sceneFbo : 0;
    const int w = scaled ? scaledW : fullW, h = scaled ? scaledH : fullH;
    glViewport(0, 0, w, h);
    stats.sceneWidth = w;
    stats.sceneHeight = h;
    const glm::mat4 viewProj = cam->viewProjectionMatrix();
    const auto planes = FrustumPlanes(viewProj);
    const Vector3 camPos = cam->transform().position();

    Light* light = Light::main();
    const bool shadows = light && light->shadows;
    glm::vec3 lightDir = light ? light->transform().forward().glm() : glm::normalize(glm::vec3(0.3f, -1, 0.4f));
    lightDir = glm::normalize(lightDir);

    // Shadow volume: a box around the part of the view nearest the camera, snapped to whole texels so
    // shadows do not shimmer as the camera moves.
    glm::mat4 lightViewProj(1.0f);
    std::array<Plane, 6> shadowPlanes{};
    // A scaled-down scene draws its shadows into the same share of the map: as many shadow texels to
    // a scene pixel as at full size, and the map's fill, most of the shadow pass, shrinks with it.
    const int shadowSize = scaled ? std::max(256, int(std::lround(float(kShadowSize) * scale))) : kShadowSize;
    if (shadows) {
        float radius = light->shadowDistance * 0.5f;
        glm::vec3 focus = (camPos + cam->transform().forward() * radius).glm();
        glm::vec3 up = std::fabs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 view = glm::lookAt(glm::vec3(0), lightDir, up);
        glm::vec4 fl = view * glm::vec4(focus, 1);
        float texel = 2 * radius / float(shadowSize);
        fl.x = std::floor(fl.x / texel) * texel;
        fl.y = std::floor(fl.y / texel) * texel;
        glm::mat4 proj = glm::ortho(fl.x - radius, fl.x + radius, fl.y - radius, fl.y + radius, -fl.z - 150.0f,
                                    -fl.z + 150.0f);
        lightViewProj = proj * view;
        shadowPlanes = FrustumPlanes(lightViewProj);
    }

    for (auto& [key, b] : batches) {
        b.visible.clear();
        b.casters.clear();
    }
    struct Transparent {
        float distance;
        const Mesh* mesh;
        Material* material;
        Instance instance;
    };
    std::vector<Transparent> transparent;
    std::vector<SpriteRenderer*> sprites;
    std::vector<LineRenderer*> lines;

    // The share of the view's height a shape covers picks its detail (Mesh::LodLevel). Shadows go one
    // level coarser than what is shown; shapes under 1.2 % of the view (9 pixels at 720 lines) cast none.
    const float viewHeight = 2.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    auto submit = [&](const Mesh* mesh, Material* mat, const glm::mat4& m, const Renderer& r) {
        if (!mesh || mesh->indices.empty()) return false;
        Bounds wb = TransformBounds(mesh->bounds(), m);
        glm::vec3 c = wb.center.glm();
        float radius = wb.extents.magnitude();
        bool visible = SphereVisible(planes, c, radius);
        const bool onGround = wb.center.y + wb.extents.y <= kGroundTop;
        bool caster = shadows && r.castShadows && !onGround && !mat->isTransparent() && !mat->unlit &&
                      SphereVisible(shadowPlanes, c, radius);
        if (!visible && !caster) return false;
        Instance in;
        SetInstance(in, m, *mat, r.receiveShadows);
        const float distance = Vector3::Distance(wb.center, camPos);
        if (mat->isTransparent()) {
            if (visible) transparent.push_back({distance, mesh, mat, in});
            return visible;
        }
        const float share = 2 * radius / std::max(distance * viewHeight, 1e-4f);
        const int level = mesh->LodLevel(share);
        const Mesh* shown = &mesh->Lod(level);
        const Mesh& coarse = mesh->Lod(std::min(level + 1, 3));
        if (visible) {
            const Shade shade = !shadows || !r.receiveShadows || mat->unlit ? Shade::Even : Shade::Mapped;
            Batch& b = batches[{shown->id(), mat->id() << 1 | uint64_t(shade)}];
            b.mesh = shown;
            b.material = mat;
            b.shade = shade;
            b.largest = b.visible.empty() ? share : std::max(b.largest, share);
            b.nearest = b.visible.empty() ? distance : std::min(b.nearest, distance);
            b.visible.push_back(in);
        }
        // A shadow of a few pixels is not worth its triangles.
        if (caster && share >= 0.012f) {
            Batch& b = batches[{coarse.id(), mat->id() << 1}];
            b.mesh = &coarse;
            b.material = mat;
            b.casters.push_back(in);
        }
        return visible;
    };

    for (Renderer* r : renderers) {
        Material* mat = &r->drawMaterial();
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            if (submit(&mr->drawMesh(), mat, mr->transform().localToWorldMatrix(), *mr)) stats.objects++;
        } else if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            bool any = false;
            for (const auto& part : sk->parts)
                any |= submit(&part.drawMesh(), &sk->PartMaterial(part), sk->PartMatrix(part), *sk);
            if (any) stats.objects++;
        } else if (auto* sp = dynamic_cast<SpriteRenderer*>(r)) {
            sprites.push_back(sp);
        } else if (auto* ln = dynamic_cast<LineRenderer*>(r)) {
            lines.push_back(ln);
        }
    }

    std::sort(transparent.begin(), transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    frameInstances.clear();
    for (auto& [key, b] : batches) {
        b.castersFirst = frameInstances.size();
        frameInstances.insert(frameInstances.end(), b.casters.begin(), b.casters.end());
        b.visibleFirst = frameInstances.size();
        frameInstances.insert(frameInstances.end(), b.visible.begin(), b.visible.end());
    }
    const size_t transparentFirst = frameInstances.size();
    for (const Transparent& t : transparent) frameInstances.push_back(t.instance);
    UploadInstances();

    // 1. Shadow map.
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The border texels stay clear, for what lies outside the map (and all of the texture beyond
        // the share in use).
        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 1, shadowSize - 2, shadowSize - 2);
        glEnable(GL_DEPTH_TEST);
        // Closed shapes: their faces turned from the sun add nothing to the map.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        depth.Use();
        glUniformMatrix4fv(depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        size_t pending = 0;
        for (auto& [key, b] : batches) {
            DrawInstanced(*b.mesh, b.castersFirst, b.casters.size());
            FlushEvery(pending, b.mesh->triangleCount() * b.casters.size());
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
    }

    // 2. Opaque scene.
    Color bg = cam->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    MarkOccluders(fullW, fullH, scaled ? 1.5f / scale : 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    const float share = float(shadowSize) / float(kShadowSize);
    const glm::mat4 bias(0.5f * share, 0, 0, 0, 0, 0.5f * share, 0, 0, 0, 0, 0.5f, 0, 0.5f * share,
                         0.5f * share, 0.5f, 1);
    const glm::mat4 shadowMatrix = bias * lightViewProj;
    const float fogOn = RenderSettings::fog ? 1.0f : 0.0f;
    const Color fogC = RenderSettings::fogColor;
    Color lc = light ? light->color : Color(0, 0, 0, 1);
    float li = light ? light->intensity : 0.0f;
    const float ai = RenderSettings::ambientIntensity;
    const Color sky = RenderSettings::ambientSkyColor, ground = RenderSettings::ambientGroundColor;
    for (ShaderProgram* prog : {&patterned, &lit, &evenPatterned, &evenLit}) {
        ShaderProgram& p = *prog;
        p.Use();
        glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(lightDir));
        glUniform3f(p.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(p.Uniform("uSky"), sky.r * ai, sky.g * ai, sky.b * ai);
        glUniform3f(p.Uniform("uGround"), ground.r * ai, ground.g * ai, ground.b * ai);
        glUniform1f(p.Uniform("uShadowStrength"), shadows ? light->shadowStrength : 0.0f);
        glUniform3f(p.Uniform("uFogColor"), fogC.r, fogC.g, fogC.b);
        glUniform3f(p.Uniform("uFog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, fogOn);
        glUniform3f(p.Uniform("uCameraPos"), camPos.x, camPos.y, camPos.z);
        glUniform1i(p.Uniform("uShadowMap"), 1);
    }
    current = nullptr;  // the first batch picks its program
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
    // Near to far, so the depth test spares the software rasteriser the shading of hidden pixels;
    // shapes bigger than the view (the ground) last, as they lie under everything else.
    std::vector<Batch*> order;
    for (auto& [key, b] : batches)
        if (!b.visible.empty()) order.push_back(&b);
    std::sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
        const bool hugeA = a->largest > 1.0f, hugeB = b->largest > 1.0f;
        if (hugeA != hugeB) return hugeB;
        return a->nearest < b->nearest;
    });
    size_t pending = 0;
    for (Batch* b : order) {
        SetMaterialUniforms(*b->material, b->shade);
        DrawInstanced(*b->mesh, b->visibleFirst, b->visible.size());
        FlushEvery(pending, b->mesh->triangleCount() * b->visible.size());
    }

    // 3. Transparent surfaces, far to near, in runs of the same mesh and material.
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        size_t runStart = 0;
        for (size_t i = 0; i < transparent.size(); ++i) {
            bool last = i + 1 == transparent.size() || transparent[i + 1].mesh != transparent[i].mesh ||
                        transparent[i + 1].material != transparent[i].material;
            if (!last) continue;
            SetMaterialUniforms(*transparent[i].material, Shade::Mapped);
            DrawInstanced(*transparent[i].mesh, transparentFirst + runStart, i + 1 - runStart);
            runStart = i + 1;
        }
        glDepthMask(GL_TRUE);
        stats.objects += int(transparent.size());
    }

    // 4. Sprites, lines and particles: premultiplied, two-sided, fogged.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    flat.Use();
    glUniformMatrix4fv(flat.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(flat.Uniform("uTexture"), 0);
    glUniform3f(flat.Uniform("uFogColor"), fogC.r, fogC.g, fogC.b);
    glUniform3f(flat.Uniform("uFog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, fogOn);
    glUniform3f(flat.Uniform("uCameraPos"), camPos.x, camPos.y, camPos.z);

    std::stable_sort(sprites.begin(), sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
        float da = Vector3::Distance(a->transform().position(), camPos);
        float db = Vector3::Distance(b->transform().position(), camPos);
        if (std::fabs(da - db) > 0.01f) return da > db;
        return a->sortingOrder < b->sortingOrder;
    });
    for (SpriteRenderer* sp : sprites) {
        glm::mat4 m = sp->QuadMatrix();
        glm::vec3 c = glm::vec3(m[3]);
        if (!SphereVisible(planes, c, glm::length(glm::vec3(m[0])) + glm::length(glm::vec3(m[1])))) continue;
        auto corner = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
        Color col = sp->color;
        if (sp->sharedMaterial) {
            const Color& mc = sp->sharedMaterial->color;
            col = Color(col.r * mc.r, col.g * mc.g, col.b * mc.b, col.a * mc.a);
        }
        PushQuad(corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f), col, col);
        DrawFlat(SpriteImages::Get(sp->sprite.shape), false);
        stats.objects++;
    }

    glm::vec3 eye = camPos.glm();
    for (LineRenderer* ln : lines) {
        int n = ln->positionCount();
        if (n < 2) continue;
        Color tint = ln->sharedMaterial ? ln->sharedMaterial->color : Color::white();
        for (int i = 0; i + 1 < n; ++i) {
            glm::vec3 a = ln->WorldPosition(i).glm(), b = ln->WorldPosition(i + 1).glm();
            float ta = float(i) / float(n - 1), tb = float(i + 1) / float(n - 1);
            glm::vec3 along = b - a;
            if (glm::length(along) < 1e-6f) continue;
            glm::vec3 side = glm::cross(glm::normalize(along), glm::normalize((a + b) * 0.5f - eye));
            if (glm::length(side) < 1e-6f) continue;
            side = glm::normalize(side);
            float wa = Mathf::Lerp(ln->startWidth, ln->endWidth, ta) * 0.5f;
            float wb = Mathf::Lerp(ln->startWidth, ln->endWidth, tb) * 0.5f;
            auto mix = [&](float t) {
                Color c = Color::Lerp(ln->startColor, ln->endColor, t);
                return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
            };
            PushQuad(a - side * wa, a + side * wa, b + side * wb, b - side * wb, mix(ta), mix(tb));
        }
        stats.objects++;
    }
    DrawFlat(SpriteImages::Get(SpriteShape::Square), false);

    std::vector<Billboard> quads;
    const Transform& ct = cam->transform();
    glm::vec3 right = ct.right().glm(), up = ct.up().glm();
    for (BillboardSource* src : billboards) {
        quads.clear();
        src->CollectBillboards(quads);
        if (quads.empty()) continue;
        for (const Billboard& q : quads) {
            float cs = std::cos(q.rotation) * q.size * 0.5f, sn = std::sin(q.rotation) * q.size * 0.5f;
            glm::vec3 r = right * cs + up * sn, u = up * cs - right * sn, p = q.position.glm();
            PushQuad(p - r - u, p + r - u, p + r + u, p - r + u, q.color, q.color);
        }
        DrawFlat(SpriteImages::Get(src->billboardShape()), src->additive());
        stats.objects++;
    }

    // 5. The debug overlay, over everything in the scene; lines keep about two pixels of width.
    if (DebugSource()) {
        static std::vector<DebugLine> debugLines;
        debugLines.clear();
        DebugSource()(debugLines);
        if (!debugLines.empty()) {
            glDisable(GL_DEPTH_TEST);
            const float pixel = 2.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f) / float(std::max(1, Screen::height()));
            for (const DebugLine& l : debugLines) {
                glm::vec3 a = l.from.glm(), b = l.to.glm();
                glm::vec3 along = b - a;
                if (glm::length(along) < 1e-6f) continue;
                glm::vec3 mid = (a + b) * 0.5f;
                glm::vec3 side = glm::cross(glm::normalize(along), glm::normalize(mid - eye));
                if (glm::length(side) < 1e-6f) continue;
                side = glm::normalize(side) * (pixel * glm::length(mid - eye));
                PushQuad(a - side, a + side, b + side, b - side, l.color, l.color);
            }
            DrawFlat(SpriteImages::Get(SpriteShape::Square), false);
            glEnable(GL_DEPTH_TEST);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (scaled) PresentScene(fullW, fullH);
}

void RenderSystem::SetDebugLineSource(DebugLineSource source) { DebugSource() = std::move(source); }

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // Renderers that outlive the system (never, in a world's teardown order) must not call back.
    for (Renderer* r : renderers_) r->system_ = nullptr;
    ReleaseGpu();
}

RenderStats& RenderSystem::stats() {
    static RenderStats s;
    return s;
}

void RenderSystem::Add(Renderer& r) {
    if (r.system_) return;
    r.system_ = this;
    r.slot_ = int(renderers_.size());
    renderers_.push_back(&r);
}

void RenderSystem::Remove(Renderer& r) {
    if (r.system_ != this) return;
    Renderer* last = renderers_.back();
    renderers_[size_t(r.slot_)] = last;
    last->slot_ = r.slot_;
    renderers_.pop_back();
    r.system_ = nullptr;
    r.slot_ = -1;
}

void RenderSystem::AddBillboards(BillboardSource& s) { billboards_.push_back(&s); }
void RenderSystem::RemoveBillboards(BillboardSource& s) { std::erase(billboards_, &s); }

void RenderSystem::Render() {
    if (!Window::Current()) return;
    RenderStats& s = stats();
    double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    const RenderScale& setting = RenderScale::Current();
    if (lastFrameClock_ > 0) {
        float ms = float((now - lastFrameClock_) * 1000.0);
        s.frameMs = s.frameMs * 0.9f + ms * 0.1f;
        s.fps = s.frameMs > 0 ? 1000.0f / s.frameMs : 0;
        // Minimised (or behind an advert) the loop idles between frames: not a cost of drawing.
        if (setting.automatic && Time::unscaledDeltaTime() > 0) scaleController_.Frame(now - lastFrameClock_);
    }
    lastFrameClock_ = now;
    s.renderScale = setting.automatic ? scaleController_.scale()
                                      : std::clamp(setting.fixed, RenderScale::kMin, RenderScale::kMax);
    s.drawCalls = s.triangles = s.objects = 0;
    uploadsAtStart_ = Texture2D::uploadCount();
    if (!gpu_) gpu_ = std::make_unique<GpuScene>();
    if (!gpu_->ok) return;
    gpu_->ReleaseMeshes();
    gpu_->Draw(renderers_, billboards_, occluders_, s.renderScale);
}

void RenderSystem::EndFrame() {
    if (gpu_) stats().textureUploads = Texture2D::uploadCount() - uploadsAtStart_;
}

void RenderSystem::ReleaseGpu() { gpu_.reset(); }

namespace {
const bool kRegistered = [] {
    EngineModules::Register({"render", EngineModules::Rank::Render, [](World& w) { w.AddSubsystem<RenderSystem>(); }});
    return true;
}();
}  // namespace
