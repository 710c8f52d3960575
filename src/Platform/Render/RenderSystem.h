#pragma once
// Draws the world each frame: shadow map from the sun, the opaque scene in instanced batches (one
// draw per mesh and material), then sprites, lines, particles and transparent surfaces, all fogged.
// Below a render scale of 1 all of it goes to an off-screen target of that share of the window,
// stretched over the window at the end; the interface is drawn after, at the window's own size.
// Renderers register themselves while enabled; headless runs keep the registry and never draw.
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/World.h"
#include "Platform/Math/DebugLine.h"
#include "Platform/Math/Math.h"
#include "Platform/Render/RenderScaleController.h"
#include "Platform/Render/Sprite.h"

class Renderer;
class Camera;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int objects = 0;
    float frameMs = 0;
    float fps = 0;
    uint64_t textureUploads = 0;  // during the last frame
    // The 3D pass's share of the window's size, and the size it was drawn at.
    float renderScale = 1;
    int sceneWidth = 0, sceneHeight = 0;
};

struct Billboard {
    Vector3 position;
    float size = 1;
    float rotation = 0;  // radians, in the screen plane
    Color color = Color::white();
};

// Something that adds camera-facing quads each frame (particle systems).
class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    virtual SpriteShape billboardShape() const { return SpriteShape::SoftDot; }
    virtual bool additive() const { return false; }
    virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
};

class RenderSystem : public Subsystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem* Of(World& world) { return world.GetSubsystem<RenderSystem>(); }

    void Add(Renderer& r);
    void Remove(Renderer& r);
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    void AddBillboards(BillboardSource& s);
    void RemoveBillboards(BillboardSource& s);

    void Render() override;
    void EndFrame() override;
    // Frees GPU objects while the context still exists (before the window closes).
    void ReleaseGpu();

    // Debug overlays drawn over the scene, through walls: the program hands in what to draw (the
    // source returns nothing while the view is off).
    using DebugLineSource = std::function<void(std::vector<DebugLine>& out)>;
    static void SetDebugLineSource(DebugLineSource source);

    // Screen rectangles (pixels, origin top left) that opaque interface panels will cover this
    // frame, each at a depth nearer than any scene surface: they are marked in the scene's depth
    // buffer first, so the scene skips those pixels.
    struct ScreenOccluder {
        float x0, y0, x1, y1;
        float depth;
    };
    using OccluderSource = std::function<void(std::vector<ScreenOccluder>& out)>;
    void SetOccluderSource(OccluderSource source) { occluders_ = std::move(source); }

    // Counters of the last frame drawn; the 2D pass adds its own draws.
    static RenderStats& stats();
    // The automatic render scale (RenderScale), fed this world's frame times.
    const RenderScaleController& scaleController() const { return scaleController_; }

private:
    std::vector<Renderer*> renderers_;
    std::vector<BillboardSource*> billboards_;
    std::unique_ptr<class GpuScene> gpu_;
    OccluderSource occluders_;
    double lastFrameClock_ = 0;
    RenderScaleController scaleController_;
    uint64_t uploadsAtStart_ = 0;
};
