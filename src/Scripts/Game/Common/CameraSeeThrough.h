#pragma once
// Keeps the followed character in sight: every frame, after the follow camera has moved, each group of
// scenery that stands between the camera and the target (a building, a tree, a container stack) is
// drawn see-through until it no longer hides it. The groups are the children of Occluders (none: the
// scene object "Level"), measured once, at the first frame, from their renderers; groups lower than
// MinHeight never hide anyone and are left out. Put it on the camera after GameCamera.
#include <memory>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Bounds.h"

class Material;
class Renderer;

class CameraSeeThrough : public Behaviour {
public:
    Ref<Transform> Target;      // none: the follow camera's target
    Ref<Transform> Occluders;   // none: the scene object "Level"
    float Alpha = 0.28f;        // opacity of a group while it hides the target
    float MinHeight = 1.3f;     // metres: lower groups are never faded
    float Radius = 0.45f;       // the sight line's thickness: the target's body, not a thread
    float TargetHeight = 1.0f;  // the point of the target the camera must see, above its feet

    static void Reflect(Fields<CameraSeeThrough>& f) {
        f("Target", &CameraSeeThrough::Target)("Occluders", &CameraSeeThrough::Occluders);
        f("Alpha", &CameraSeeThrough::Alpha)("MinHeight", &CameraSeeThrough::MinHeight);
        f("Radius", &CameraSeeThrough::Radius)("TargetHeight", &CameraSeeThrough::TargetHeight);
    }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // How many groups are see-through now.
    int fadedCount() const;
    // Whether the segment from a to b, thickened by radius, passes through box.
    static bool SegmentHitsBox(Vector3 a, Vector3 b, const Bounds& box, float radius);

private:
    struct Part {
        Ref<Renderer> renderer;
        std::shared_ptr<Material> solid;
    };
    struct Group {
        Bounds bounds;
        std::vector<Part> parts;
        bool faded = false;
    };
    void Collect();
    void SetFaded(Group& g, bool on);

    std::vector<Group> groups_;
    bool collected_ = false;
};
