/*
 * Keeps the registry of enabled renderers and drives one frame: Render times the gap since its
 * last call, settles the scale, then hands the registry to the GPU scene. EndFrame must follow
 * Render, because it counts texture uploads from the mark Render took. The counters are static and
 * shared by all systems.
 */
#include "Platform/Render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/GpuScene.h"
#include "Platform/Render/RenderScale.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/Texture.h"
#include "Platform/Window/Window.h"

RenderSystem::DebugLineSource& DebugSource() {
    static RenderSystem::DebugLineSource source;
    return source;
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
    // A renderer belongs to one system at a time, so a second Add does nothing until Remove.
    if (r.system_) return;
    r.system_ = this;
    r.slot_ = int(renderers_.size());
    renderers_.push_back(&r);
}

void RenderSystem::Remove(Renderer& r) {
    if (r.system_ != this) return;
    // Constant-time removal: the last renderer moves into the freed slot. Removing slot 1 of 4
    // puts slot 3's renderer there, so registry order is not stable.
    Renderer* last = renderers_.back();
    renderers_[size_t(r.slot_)] = last;
    last->slot_ = r.slot_;
    renderers_.pop_back();
    r.system_ = nullptr;
    // Comes after the move, since r may itself be the last entry.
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
        // Smooths the reading: at 16 ms, one 26 ms frame moves it to 17.
        s.frameMs = s.frameMs * 0.9f + ms * 0.1f;
        s.fps = s.frameMs > 0 ? 1000.0f / s.frameMs : 0;
        // Minimised (or behind an advert) the loop idles between frames: not a cost of drawing.
        if (setting.automatic && Time::unscaledDeltaTime() > 0) scaleController_.Frame(now - lastFrameClock_);
    }
    lastFrameClock_ = now;
    // Read after the controller has taken the last frame's time, so a change applies to this frame
    // already.
    s.renderScale = setting.automatic ? scaleController_.scale()
                                      : std::clamp(setting.fixed, RenderScale::kMin, RenderScale::kMax);
    s.drawCalls = s.triangles = s.objects = 0;
    uploadsAtStart_ = Texture2D::uploadCount();
    // Made on the first draw with a window, and again if drawing resumes after ReleaseGpu.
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
// Initialising this constant registers the factory that adds the system to a world.
const bool kRegistered = [] {
    EngineModules::Register(
        {"render", EngineModules::Rank::Render, [](World& w) { w.AddSubsystem<RenderSystem>(); }});
    return true;
}();
}  // namespace
