/*
 * Resolves a link's ends in world space on every call, using the local point whenever the
 * reference yields no transform.
 */
#include "Platform/Navigation/OffMeshLink.h"

REGISTER_COMPONENT(OffMeshLink);

Vector3 OffMeshLink::startPosition() const {
    if (Transform* t = startTransform.get()) return t->position();
    return transform().TransformPoint(startPoint);
}

Vector3 OffMeshLink::endPosition() const {
    if (Transform* t = endTransform.get()) return t->position();
    return transform().TransformPoint(endPoint);
}
