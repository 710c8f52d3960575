/*
 * Fades scenery on the sight line by swapping its renderers' shared material for a transparent
 * variant, and puts the stored one back later. Collect builds the groups once, each with one
 * bounding box. LateUpdate tests the boxes against the line from camera to target and calls
 * SetFaded when a group's state changes; OnDisable restores those still faded.
 */
#include "Scripts/Game/Common/CameraSeeThrough.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/Transform.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/MeshRenderer.h"
#include "Scripts/Game/Common/GameCamera.h"

REGISTER_COMPONENT(CameraSeeThrough);

namespace {

void CollectRenderers(Transform& t, std::vector<MeshRenderer*>& out) {
    for (MeshRenderer* r : t.gameObject().GetComponents<MeshRenderer>()) out.push_back(r);
    for (int i = 0; i < t.childCount(); ++i) CollectRenderers(*t.GetChild(i), out);
}

}  // namespace

// The box grows by radius on each side, then every axis narrows the part of the segment, as
// fractions from 0 to 1, that lies between its two planes. A hit means some part is left after all
// three axes. For x going from 0 to 10 against a grown box from 4 to 6, the x axis leaves 0.4 to
// 0.6.
bool CameraSeeThrough::SegmentHitsBox(Vector3 a, Vector3 b, const Bounds& box, float radius) {
    const Vector3 lo = box.min() - Vector3(radius, radius, radius);
    const Vector3 hi = box.max() + Vector3(radius, radius, radius);
    const float from[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float mins[3] = {lo.x, lo.y, lo.z}, maxs[3] = {hi.x, hi.y, hi.z};
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these planes would divide by almost zero; it lies between them for
        // its whole length or misses the box.
        if (std::fabs(d[i]) < 1e-6f) {
            if (from[i] < mins[i] || from[i] > maxs[i]) return false;
            continue;
        }
        float t0 = (mins[i] - from[i]) / d[i], t1 = (maxs[i] - from[i]) / d[i];
        // Travel in the negative direction meets the upper plane first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

void CameraSeeThrough::Start() { Collect(); }

void CameraSeeThrough::Collect() {
    // Set before the early return below, so a scene without a root is not searched again every
    // frame.
    collected_ = true;
    Transform* root = Occluders.get();
    if (!root)
        if (GameObject* level = GameObject::Find("Level")) root = &level->transform();
    if (!root) return;
    for (int i = 0; i < root->childCount(); ++i) {
        std::vector<MeshRenderer*> found;
        CollectRenderers(*root->GetChild(i), found);
        if (found.empty()) continue;
        Group g;
        // Seeded from a real renderer, so no default box takes part in the union.
        g.bounds = found.front()->bounds();
        for (MeshRenderer* r : found) {
            g.bounds.Encapsulate(r->bounds());
            g.parts.push_back({r, nullptr});
        }
        if (g.bounds.max().y < MinHeight) continue;
        groups_.push_back(std::move(g));
    }
}

void CameraSeeThrough::LateUpdate() {
    if (!collected_) Collect();
    Transform* target = Target.get();
    if (!target && GameCamera::Inst) target = GameCamera::Inst->Target.get();
    if (!target) return;
    const Vector3 eye = transform().position();
    const Vector3 aim = target->position() + Vector3(0, TargetHeight, 0);
    for (Group& g : groups_) {
        // A group the target stands inside of (a roof above a doorway) is not between them.
        const bool hides =
            SegmentHitsBox(eye, aim, g.bounds, Radius) && !g.bounds.Contains(target->position());
        if (hides != g.faded) SetFaded(g, hides);
    }
}

void CameraSeeThrough::OnDisable() {
    for (Group& g : groups_)
        if (g.faded) SetFaded(g, false);
}

// Call it only on a change of state: fading a faded group would store the transparent material as
// the solid one and lose the original.
void CameraSeeThrough::SetFaded(Group& g, bool on) {
    g.faded = on;
    for (Part& p : g.parts) {
        if (!p.renderer) continue;
        if (on) {
            MaterialDesc see = p.renderer->drawMaterial();  // resolves the authored material first
            p.solid = p.renderer->sharedMaterial;
            see.transparent = true;
            // Scales the material's own opacity: 0.5 with an Alpha of 0.28 draws at 0.14.
            see.color.a *= Alpha;
            // Equal descriptions share one material, so a faded building still draws in batches.
            p.renderer->sharedMaterial = Material::Shared(see);
        } else {
            p.renderer->sharedMaterial = p.solid;
            p.solid = nullptr;
        }
    }
}

int CameraSeeThrough::fadedCount() const {
    return int(std::count_if(groups_.begin(), groups_.end(), [](const Group& g) { return g.faded; }));
}
