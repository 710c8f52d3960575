/*
 * Finds a mesh's world bounds by passing its local box through the object's matrix.
 */
#include "Platform/Render/MeshRenderer.h"

#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(MeshRenderer);

Bounds MeshRenderer::bounds() const {
    return TransformBounds(drawMesh().bounds(), transform().localToWorldMatrix());
}
