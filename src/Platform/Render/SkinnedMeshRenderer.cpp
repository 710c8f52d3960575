#include "Platform/Render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/Transform.h"

SkinnedMeshRenderer::Part& SkinnedMeshRenderer::AddPart(Transform& bone, PrimitiveType shape,
                                                        std::shared_ptr<Material> material, Vector3 scale,
                                                        Vector3 offset, Quaternion rotation) {
    parts.push_back(Part{Ref<Transform>(bone), Mesh::Primitive(shape), std::move(material), offset, rotation, scale});
    return parts.back();
}

glm::mat4 SkinnedMeshRenderer::PartMatrix(const Part& part) const {
    const Transform* bone = part.bone.get();
    glm::mat4 m = bone ? bone->localToWorldMatrix() : transform().localToWorldMatrix();
    m = glm::translate(m, part.offset.glm());
    m = m * glm::mat4_cast(part.rotation.glm());
    return glm::scale(m, part.scale.glm());
}

Bounds SkinnedMeshRenderer::bounds() const {
    bool any = false;
    Bounds out(transform().position(), Vector3::zero());
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        Bounds b = p.mesh->bounds().Transformed(PartMatrix(p));
        if (!any) out = b;
        else out.Encapsulate(b);
        any = true;
    }
    return out;
}
