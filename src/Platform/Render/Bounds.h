#pragma once
// Renderers report their world extent in the same box as colliders; this adds the box around a
// transformed box.
#include <glm/glm.hpp>

#include "Platform/Physics/Bounds.h"

// The box around b after a transform (translation, rotation, scale).
inline Bounds TransformBounds(const Bounds& b, const glm::mat4& m) {
    glm::vec3 c = glm::vec3(m * glm::vec4(b.center.glm(), 1.0f));
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * b.extents[j];
    return Bounds(Vector3(c), Vector3(e) * 2.0f);
}
