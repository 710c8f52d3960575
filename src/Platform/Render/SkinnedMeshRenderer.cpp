/*
 * Places, colours and measures the parts of a body that hang on bones. PartMatrix reads the bone's
 * transform at the time of the call, so parts and bounds follow the animation without stored
 * state; only the materials made from scene data are kept, in resolved_, index for index with
 * `materials`.
 */
#include "Platform/Render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(SkinnedMeshRenderer);

// The returned reference holds only until `parts` next grows or shrinks. materialIndex stays -1,
// so a null material means the renderer's own.
SkinnedMeshRenderer::Part& SkinnedMeshRenderer::AddPart(Transform& bone, PrimitiveType shape,
                                                        std::shared_ptr<Material> material, Vector3 scale,
                                                        Vector3 offset, Quaternion rotation) {
    Part p;
    p.bone = Ref<Transform>(bone);
    p.shape = shape;
    p.material = std::move(material);
    p.offset = offset;
    p.rotation = rotation;
    p.scale = scale;
    parts.push_back(std::move(p));
    return parts.back();
}

void SkinnedMeshRenderer::OnEnable() {
    resolved_.clear();
    for (const MaterialDesc& d : materials) resolved_.push_back(Material::Shared(d));
    Renderer::OnEnable();
}

Material& SkinnedMeshRenderer::PartMaterial(const Part& part) {
    if (part.material) return *part.material;
    if (part.materialIndex >= 0 && size_t(part.materialIndex) < materials.size()) {
        // Rebuilds the list when called before OnEnable or after entries were added or removed. An
        // entry edited in place leaves the count equal and shows only after the next rebuild.
        if (resolved_.size() != materials.size()) {
            resolved_.clear();
            for (const MaterialDesc& d : materials) resolved_.push_back(Material::Shared(d));
        }
        return *resolved_[size_t(part.materialIndex)];
    }
    return drawMaterial();
}

glm::mat4 SkinnedMeshRenderer::PartMatrix(const Part& part) const {
    const Transform* bone = part.bone.get();
    glm::mat4 m = bone ? bone->localToWorldMatrix() : transform().localToWorldMatrix();
    // Each step multiplies on the right, so a vertex is scaled first, then rotated, then moved:
    // the part's scale does not stretch its offset, the bone's does.
    m = glm::translate(m, part.offset.glm());
    m = m * glm::mat4_cast(part.rotation.glm());
    return glm::scale(m, part.scale.glm());
}

Bounds SkinnedMeshRenderer::bounds() const {
    bool any = false;
    Bounds out(transform().position(), Vector3::zero());
    for (const Part& p : parts) {
        Bounds b = TransformBounds(p.drawMesh().bounds(), PartMatrix(p));
        // The first box replaces the starting point, which would otherwise pull the object's
        // origin into the result; with no parts that zero-size point is returned.
        if (!any)
            out = b;
        else
            out.Encapsulate(b);
        any = true;
    }
    return out;
}
