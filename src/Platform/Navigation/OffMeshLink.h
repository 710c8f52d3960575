#pragma once
// A jump between two places of the navigation mesh (a gap, a drop, a roof edge), built into the mesh
// when the scene loads. Each end is a transform, or a point in this object's space when no transform
// is given; the ends are moved onto the nearest walkable surface.
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/Reflect.h"

class OffMeshLink : public Behaviour {
public:
    static constexpr const char* TypeName = "OffMeshLink";

    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    Vector3 startPoint;
    Vector3 endPoint{0, 0, 1};
    bool bidirectional = true;

    Vector3 startPosition() const;  // world space
    Vector3 endPosition() const;

    static void Reflect(Fields<OffMeshLink>& f) {
        f("startTransform", &OffMeshLink::startTransform)("endTransform", &OffMeshLink::endTransform)(
            "startPoint", &OffMeshLink::startPoint)("endPoint", &OffMeshLink::endPoint)(
            "bidirectional", &OffMeshLink::bidirectional);
    }
};
