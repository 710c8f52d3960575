#pragma once
// The render system's GPU side: programs, buffers, the shadow map and the scaled scene's target
// (GpuScene.cpp), and a frame drawn pass by pass (GpuScenePasses.cpp). Only src/Platform/Render uses it.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Render/RenderSystem.h"
#include "Platform/Render/ShaderProgram.h"

class Camera;
class Light;
class LineRenderer;
class Material;
class Mesh;
class SpriteRenderer;
class Texture2D;

// The debug overlay's lines, set through RenderSystem::SetDebugLineSource.
RenderSystem::DebugLineSource& DebugSource();

class GpuScene {
public:
    static constexpr int kShadowSize = 1024;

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

    // How a surface takes the sun's shadows: from the shadow map per pixel, from the shadow map per
    // vertex (small shapes), or not at all (an even light, with no shadow-map tap to pay for).
    enum class Shade : uint64_t { Mapped, Even, Vertex };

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

    // What the passes of one frame share.
    struct Transparent {
        float distance;
        const Mesh* mesh;
        Material* material;
        Instance instance;
    };
    struct Frame {
        int fullW = 0, fullH = 0;
        float scale = 1;
        bool scaled = false;
        unsigned target = 0;  // the scene's framebuffer: the window's, or the scaled target
        int w = 0, h = 0;
        Camera* cam = nullptr;
        glm::mat4 viewProj{1.0f};
        std::array<Plane, 6> planes{};
        Vector3 camPos;
        Light* light = nullptr;
        bool shadows = false;
        glm::vec3 lightDir{0, -1, 0};
        glm::mat4 lightViewProj{1.0f};
        std::array<Plane, 6> shadowPlanes{};
        int shadowSize = kShadowSize;
        std::vector<Transparent> transparent;
        std::vector<SpriteRenderer*> sprites;
        std::vector<LineRenderer*> lines;
        size_t transparentFirst = 0;
    };

    bool ok = false;
    ShaderProgram lit, patterned, evenLit, evenPatterned, vertexLit, vertexPatterned, depth, flat, present;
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

    GpuScene();
    ~GpuScene();

    static void Free(GpuMesh& m);
    GpuMesh& Upload(const Mesh& mesh);
    void ReleaseMeshes();

    // Hands the frame's instances to the driver in one upload, into a buffer kept from frame to
    // frame (the last frame's draws are done once it has been shown), rather than a buffer orphaned,
    // and so allocated afresh by the driver, for every draw.
    void UploadInstances();

    // Draws `count` instances of one mesh from `first` on in the frame's instance buffer.
    void DrawInstanced(const Mesh& mesh, size_t first, size_t count);

    // Hands the software rasteriser a pass in parts of some 15,000 triangles, which keeps each part's
    // bins small: a crowd of small shapes draws a few per cent faster, a level the same. It buys no
    // overlap: llvmpipe fills each part before glFlush returns.
    static void FlushEvery(size_t& pending, size_t triangles);

    // Picks the program for the material (plain or patterned) and the shade, and sets the material's
    // uniforms.
    void SetMaterialUniforms(const Material& m, Shade shade);
    ShaderProgram* current = nullptr;

    void DrawFlat(Texture2D& texture, bool additive);

    // Draws and empties flatVerts with the program and state in use.
    void SubmitFlat();
    void PushQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color col, Color col2);

    // This frame's opaque panel rectangles, asked for once and marked in each depth buffer drawn.
    std::vector<RenderSystem::ScreenOccluder> occluderRects;
    void CollectOccluders(const RenderSystem::OccluderSource& source);

    // Marks the opaque panel rectangles in the depth buffer (nothing in colour), `inset` window pixels
    // inside their edges: a scaled-down scene keeps drawing the texels the upscale filter blends into
    // the pixels beside a panel.
    void MarkOccluders(int w, int h, float inset);

    // The scene's off-screen target, colour and depth, remade when the size changes; `stretched`
    // when it is smaller than the window (filtered then). False when it cannot be made.
    unsigned sceneFbo = 0, sceneColor = 0, sceneDepth = 0, presentVao = 0;
    int sceneW = 0, sceneH = 0;
    int sceneFilter = 0;  // the GL filter the colour texture samples with
    bool BindSceneTarget(int w, int h, bool stretched);

    // The scene's picture over the window, stretched when it was drawn smaller.
    void PresentScene(int w, int h);

    void Draw(const std::vector<Renderer*>& renderers, const std::vector<BillboardSource*>& billboards,
              const RenderSystem::OccluderSource& occluders, float scale);

private:
    // The window's size, the camera, the scaled target; false when there is no camera (the window is
    // cleared then).
    bool BeginFrame(Frame& f, float scale);
    void PlaceShadowVolume(Frame& f);
    // Culling, detail levels and batching: each visible mesh into its batch, each caster into the
    // shadow batch of its coarser level; sprites and lines set aside.
    void CollectBatches(Frame& f, const std::vector<Renderer*>& renderers);
    void PackInstances(Frame& f);
    void ShadowPass(const Frame& f);
    void OpaquePass(const Frame& f);
    void TransparentPass(const Frame& f);
    // Sprites, lines and particles: premultiplied, two-sided, fogged.
    void FlatPass(Frame& f, const std::vector<BillboardSource*>& billboards);
    void DebugPass(const Frame& f);
};
