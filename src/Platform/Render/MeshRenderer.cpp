#include "Platform/Render/MeshRenderer.h"

#include "Platform/Core/Transform.h"

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds(transform().position(), Vector3::zero());
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}
