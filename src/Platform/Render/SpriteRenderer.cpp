/*
 * Sizes a sprite's unit quad in the object's local space, so the object's own scale and rotation
 * apply on top, and derives the world box from that same matrix.
 */
#include "Platform/Render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(SpriteRenderer);

glm::mat4 SpriteRenderer::QuadMatrix() const {
    return glm::scale(transform().localToWorldMatrix(), glm::vec3(sprite.size.x, sprite.size.y, 1));
}

Bounds SpriteRenderer::bounds() const {
    return TransformBounds(Bounds(Vector3::zero(), Vector3(1, 1, 0)), QuadMatrix());
}
