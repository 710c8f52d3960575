// One frame of the 3D scene, pass by pass: the frame's targets and shadow volume, culling with detail
// levels and batching, then the shadow map, the opaque scene near to far, transparent surfaces far to
// near, sprites, lines and particles, and the debug overlay. Renderers are told apart by their kind.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/GpuScene.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/Texture.h"

namespace {

using Plane = GpuScene::Plane;
using Instance = GpuScene::Instance;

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

// Shapes smaller than this take their shadow per vertex. Their triangles are small, so the shade looks
// the same, while the software rasteriser pays its shadow-map tap for every block of pixels a triangle
// touches, which for a crowd of small triangles is most of a frame's shading.
constexpr float kVertexShadowRadius = 2.0f;

// Colour and glow travel with each instance, so plain materials that differ only in them draw in one
// call; a patterned material keeps its own batch (its pattern is a uniform).
uint64_t LookKey(const Material& m) {
    if (m.texture != ProceduralTexture::None) return m.id() << 1;
    uint32_t smooth;
    std::memcpy(&smooth, &m.smoothness, sizeof smooth);
    return uint64_t(1) << 61 | uint64_t(smooth) << 1 | (m.unlit ? 1 : 0);
}

// The casters of a mesh draw depth only, whatever their material: one batch per mesh.
constexpr uint64_t kCasterKey = ~uint64_t(0);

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

void GpuScene::Draw(const std::vector<Renderer*>& renderers, const std::vector<BillboardSource*>& billboards,
                    const RenderSystem::OccluderSource& occluders, float scale) {
    CollectOccluders(occluders);
    Frame f;
    if (!BeginFrame(f, scale)) return;
    PlaceShadowVolume(f);
    CollectBatches(f, renderers);
    PackInstances(f);
    if (f.shadows) ShadowPass(f);
    OpaquePass(f);
    TransparentPass(f);
    FlatPass(f, billboards);
    DebugPass(f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (f.target) PresentScene(f.fullW, f.fullH);
}

bool GpuScene::BeginFrame(Frame& f, float scale) {
    RenderStats& stats = RenderSystem::stats();
    f.fullW = Screen::width();
    f.fullH = Screen::height();
    f.scale = scale;
    f.cam = Camera::main();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.fullW, f.fullH);
    glDepthMask(GL_TRUE);
    stats.sceneWidth = f.fullW;
    stats.sceneHeight = f.fullH;
    if (!f.cam) {
        glClearColor(0.09f, 0.1f, 0.13f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return false;
    }
    // The scene draws into a target of its own, with its depth, and is then laid over the window,
    // which has no depth buffer: with none, llvmpipe lays the picture over it on its fast path. At
    // full scale that is a copy of a pixel a pixel.
    const int scaledW = std::max(1, int(std::lround(float(f.fullW) * scale)));
    const int scaledH = std::max(1, int(std::lround(float(f.fullH) * scale)));
    const bool smaller = scaledW < f.fullW || scaledH < f.fullH;
    const bool offscreen = BindSceneTarget(scaledW, scaledH, smaller);
    f.scaled = offscreen && smaller;
    f.target = offscreen ? sceneFbo : 0;
    f.w = f.scaled ? scaledW : f.fullW;
    f.h = f.scaled ? scaledH : f.fullH;
    glViewport(0, 0, f.w, f.h);
    stats.sceneWidth = f.w;
    stats.sceneHeight = f.h;
    f.viewProj = f.cam->viewProjectionMatrix();
    f.planes = FrustumPlanes(f.viewProj);
    f.camPos = f.cam->transform().position();

    f.light = Light::main();
    f.shadows = f.light && f.light->shadows;
    const glm::vec3 lightDir =
        f.light ? f.light->transform().forward().glm() : glm::normalize(glm::vec3(0.3f, -1, 0.4f));
    f.lightDir = glm::normalize(lightDir);
    return true;
}

// Shadow volume: a box around the part of the view nearest the camera, snapped to whole texels so
// shadows do not shimmer as the camera moves.
void GpuScene::PlaceShadowVolume(Frame& f) {
    // A scaled-down scene draws its shadows into the same share of the map: as many shadow texels to
    // a scene pixel as at full size, and the map's fill, most of the shadow pass, shrinks with it.
    f.shadowSize = f.scaled ? std::max(256, int(std::lround(float(kShadowSize) * f.scale))) : kShadowSize;
    if (!f.shadows) return;
    float radius = f.light->shadowDistance * 0.5f;
    glm::vec3 focus = (f.camPos + f.cam->transform().forward() * radius).glm();
    glm::vec3 up = std::fabs(f.lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(glm::vec3(0), f.lightDir, up);
    glm::vec4 fl = view * glm::vec4(focus, 1);
    float texel = 2 * radius / float(f.shadowSize);
    fl.x = std::floor(fl.x / texel) * texel;
    fl.y = std::floor(fl.y / texel) * texel;
    glm::mat4 proj = glm::ortho(fl.x - radius, fl.x + radius, fl.y - radius, fl.y + radius, -fl.z - 150.0f,
                                -fl.z + 150.0f);
    f.lightViewProj = proj * view;
    f.shadowPlanes = FrustumPlanes(f.lightViewProj);
}

void GpuScene::CollectBatches(Frame& f, const std::vector<Renderer*>& renderers) {
    RenderStats& stats = RenderSystem::stats();
    const auto& planes = f.planes;
    const auto& shadowPlanes = f.shadowPlanes;
    const Vector3 camPos = f.camPos;
    const bool shadows = f.shadows;
    auto& transparent = f.transparent;
    for (auto& [key, b] : batches) {
        b.visible.clear();
        b.casters.clear();
    }

    // The share of the view's height a shape covers picks its detail (Mesh::LodLevel), as if the
    // window's height were the scene's: a scene drawn smaller takes coarser levels, at the same size
    // in its own pixels. Shadows go one level coarser than what is shown; shapes under 1.2 % of the
    // view (9 pixels at 720 lines) cast none.
    const float viewHeight = 2.0f * std::tan(glm::radians(f.cam->fieldOfView) * 0.5f);
    const float detailScale = float(f.h) / float(std::max(1, f.fullH));
    auto submit = [&](const Mesh* mesh, Material* mat, const glm::mat4& m, const Renderer& r) {
        if (!mesh || mesh->indices.empty()) return false;
        Bounds wb = TransformBounds(mesh->bounds(), m);
        glm::vec3 c = wb.center.glm();
        float radius = wb.extents.magnitude();
        bool visible = SphereVisible(planes, c, radius);
        // Outside the shadow volume nothing can shade a surface: the map's lookup there reads open sky.
        const bool inShadowVolume = shadows && SphereVisible(shadowPlanes, c, radius);
        bool caster = inShadowVolume && r.castShadows && !mat->isTransparent() && !mat->unlit;
        if (!visible && !caster) return false;
        Instance in;
        SetInstance(in, m, *mat, r.receiveShadows);
        const float distance = Vector3::Distance(wb.center, camPos);
        if (mat->isTransparent()) {
            if (visible) transparent.push_back({distance, mesh, mat, in});
            return visible;
        }
        const float share = 2 * radius / std::max(distance * viewHeight, 1e-4f);
        const int level = mesh->LodLevel(share * detailScale);
        const Mesh* shown = &mesh->Lod(level);
        const Mesh& coarse = mesh->Lod(std::min(level + 1, 3));
        if (visible) {
            const Shade shade = !inShadowVolume || !r.receiveShadows || mat->unlit ? Shade::Even
                                : radius < kVertexShadowRadius                     ? Shade::Vertex
                                                                                   : Shade::Mapped;
            Batch& b = batches[{shown->id(), LookKey(*mat) << 2 | uint64_t(shade)}];
            b.mesh = shown;
            b.material = mat;
            b.shade = shade;
            b.largest = b.visible.empty() ? share : std::max(b.largest, share);
            b.nearest = b.visible.empty() ? distance : std::min(b.nearest, distance);
            b.visible.push_back(in);
        }
        // A shadow of a few pixels is not worth its triangles.
        if (caster && share >= 0.012f) {
            Batch& b = batches[{coarse.id(), kCasterKey}];
            b.mesh = &coarse;
            b.material = mat;
            b.casters.push_back(in);
        }
        return visible;
    };

    for (Renderer* r : renderers) {
        Material* mat = &r->drawMaterial();
        switch (r->kind()) {
            case Renderer::Kind::Mesh: {
                auto& mr = static_cast<MeshRenderer&>(*r);
                if (submit(&mr.drawMesh(), mat, mr.transform().localToWorldMatrix(), mr)) stats.objects++;
                break;
            }
            case Renderer::Kind::SkinnedMesh: {
                auto& sk = static_cast<SkinnedMeshRenderer&>(*r);
                bool any = false;
                for (const auto& part : sk.parts)
                    any |= submit(&part.drawMesh(), &sk.PartMaterial(part), sk.PartMatrix(part), sk);
                if (any) stats.objects++;
                break;
            }
            case Renderer::Kind::Sprite:
                f.sprites.push_back(static_cast<SpriteRenderer*>(r));
                break;
            case Renderer::Kind::Line:
                f.lines.push_back(static_cast<LineRenderer*>(r));
                break;
        }
    }
}

// Every instance of the frame into one buffer: casters and visible ones batch by batch, then the
// transparent ones far to near.
void GpuScene::PackInstances(Frame& f) {
    auto& transparent = f.transparent;
    std::sort(transparent.begin(), transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    frameInstances.clear();
    for (auto& [key, b] : batches) {
        b.castersFirst = frameInstances.size();
        frameInstances.insert(frameInstances.end(), b.casters.begin(), b.casters.end());
        b.visibleFirst = frameInstances.size();
        frameInstances.insert(frameInstances.end(), b.visible.begin(), b.visible.end());
    }
    f.transparentFirst = frameInstances.size();
    for (const Transparent& t : transparent) frameInstances.push_back(t.instance);
    UploadInstances();
}

// The casters, at their coarser detail levels, into the shadow map.
void GpuScene::ShadowPass(const Frame& f) {
    const int shadowSize = f.shadowSize;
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
    glUniformMatrix4fv(depth.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    size_t pending = 0;
    for (auto& [key, b] : batches) {
        DrawInstanced(*b.mesh, b.castersFirst, b.casters.size());
        FlushEvery(pending, b.mesh->triangleCount() * b.casters.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, f.target);
    glViewport(0, 0, f.w, f.h);
}

// Near to far, with the lights, fog and shadow map every lit program reads.
void GpuScene::OpaquePass(const Frame& f) {
    const Light* light = f.light;
    const bool shadows = f.shadows;
    const Vector3 camPos = f.camPos;
    Color bg = f.cam->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    MarkOccluders(f.fullW, f.fullH, f.scaled ? 1.5f / f.scale : 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    const float share = float(f.shadowSize) / float(kShadowSize);
    const glm::mat4 bias(0.5f * share, 0, 0, 0, 0, 0.5f * share, 0, 0, 0, 0, 0.5f, 0, 0.5f * share,
                         0.5f * share, 0.5f, 1);
    const glm::mat4 shadowMatrix = bias * f.lightViewProj;
    const float fogOn = RenderSettings::fog ? 1.0f : 0.0f;
    const Color fogC = RenderSettings::fogColor;
    Color lc = light ? light->color : Color(0, 0, 0, 1);
    float li = light ? light->intensity : 0.0f;
    const float ai = RenderSettings::ambientIntensity;
    const Color sky = RenderSettings::ambientSkyColor, ground = RenderSettings::ambientGroundColor;
    for (ShaderProgram* prog : {&patterned, &lit, &evenPatterned, &evenLit, &vertexLit, &vertexPatterned}) {
        ShaderProgram& p = *prog;
        p.Use();
        glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform3fv(p.Uniform("uLightDir"), 1, glm::value_ptr(f.lightDir));
        glUniform3f(p.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(p.Uniform("uSky"), sky.r * ai, sky.g * ai, sky.b * ai);
        glUniform3f(p.Uniform("uGround"), ground.r * ai, ground.g * ai, ground.b * ai);
        glUniform1f(p.Uniform("uShadowStrength"), shadows ? light->shadowStrength : 0.0f);
        glUniform3f(p.Uniform("uFogColor"), fogC.r, fogC.g, fogC.b);
        glUniform3f(p.Uniform("uFog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                    fogOn);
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
}

// Far to near, in runs of the same mesh and material.
void GpuScene::TransparentPass(const Frame& f) {
    const auto& transparent = f.transparent;
    if (transparent.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    size_t runStart = 0;
    for (size_t i = 0; i < transparent.size(); ++i) {
        bool last = i + 1 == transparent.size() || transparent[i + 1].mesh != transparent[i].mesh ||
                    transparent[i + 1].material != transparent[i].material;
        if (!last) continue;
        SetMaterialUniforms(*transparent[i].material, Shade::Mapped);
        DrawInstanced(*transparent[i].mesh, f.transparentFirst + runStart, i + 1 - runStart);
        runStart = i + 1;
    }
    glDepthMask(GL_TRUE);
    RenderSystem::stats().objects += int(transparent.size());
}

// Sprites, lines and particles: premultiplied, two-sided, fogged.
void GpuScene::FlatPass(Frame& f, const std::vector<BillboardSource*>& billboards) {
    RenderStats& stats = RenderSystem::stats();
    const auto& planes = f.planes;
    const Vector3 camPos = f.camPos;
    auto& sprites = f.sprites;
    const float fogOn = RenderSettings::fog ? 1.0f : 0.0f;
    const Color fogC = RenderSettings::fogColor;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    flat.Use();
    glUniformMatrix4fv(flat.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform1i(flat.Uniform("uTexture"), 0);
    glUniform3f(flat.Uniform("uFogColor"), fogC.r, fogC.g, fogC.b);
    glUniform3f(flat.Uniform("uFog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                fogOn);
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
        PushQuad(corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f), col,
                 col);
        DrawFlat(SpriteImages::Get(sp->sprite.shape), false);
        stats.objects++;
    }

    glm::vec3 eye = camPos.glm();
    for (LineRenderer* ln : f.lines) {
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
    const Transform& ct = f.cam->transform();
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
}

// Over everything in the scene; lines keep about two pixels of width.
void GpuScene::DebugPass(const Frame& f) {
    if (!DebugSource()) return;
    static std::vector<DebugLine> debugLines;
    debugLines.clear();
    DebugSource()(debugLines);
    if (debugLines.empty()) return;
    glDisable(GL_DEPTH_TEST);
    const glm::vec3 eye = f.camPos.glm();
    const float pixel =
        2.0f * std::tan(glm::radians(f.cam->fieldOfView) * 0.5f) / float(std::max(1, Screen::height()));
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
