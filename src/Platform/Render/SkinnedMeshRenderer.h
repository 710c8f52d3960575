#pragma once
// A character's body: one renderer for all its parts. Each part is a mesh that follows a bone (a
// transform the animator moves), so switching this renderer off hides the whole body while the
// bones and the rest of the object carry on.
#include <vector>

#include "Platform/Math/Math.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Renderer.h"

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "SkinnedMeshRenderer";

    struct Part {
        Ref<Transform> bone;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;  // none: the renderer's material
        Vector3 offset;                      // from the bone, in its space
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };
    std::vector<Part> parts;

    Part& AddPart(Transform& bone, PrimitiveType shape, std::shared_ptr<Material> material, Vector3 scale,
                  Vector3 offset = Vector3::zero(), Quaternion rotation = Quaternion::identity());
    glm::mat4 PartMatrix(const Part& part) const;
    Bounds bounds() const override;
};
