#pragma once
// A character's body: one renderer for all its parts. Each part is a mesh that follows a bone (a
// transform the animator moves), so switching this renderer off hides the whole body while the
// bones and the rest of the object carry on.
//
// In scene data a part names its bone, its primitive and an index into the renderer's "materials"
// (parts without one, or with an index outside the list, take the renderer's "material"):
//   {"type": "SkinnedMeshRenderer", "materials": [{"color": "#f2cda8"}, {"color": "#e8684a"}],
//    "parts": [{"bone": "./Head", "mesh": "sphere", "material": 0, "scale": [0.5, 0.5, 0.5]}]}
#include <vector>

#include "Platform/Math/Math.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Renderer.h"

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "SkinnedMeshRenderer";

    struct Part {
        Ref<Transform> bone;  // none: the renderer's own object
        PrimitiveType shape = PrimitiveType::Box;
        int materialIndex = -1;
        Vector3 offset;  // from the bone, in its space
        Quaternion rotation;
        Vector3 scale = Vector3::one();
        // Set in code instead of the shape and the index.
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;

        const Mesh& drawMesh() const { return mesh ? *mesh : *Mesh::Primitive(shape); }
        static void Reflect(Fields<Part>& f) {
            f("bone", &Part::bone)("mesh", &Part::shape)("material", &Part::materialIndex);
            f("offset", &Part::offset)("rotation", &Part::rotation)("scale", &Part::scale);
        }
    };
    std::vector<MaterialDesc> materials;
    std::vector<Part> parts;

    Part& AddPart(Transform& bone, PrimitiveType shape, std::shared_ptr<Material> material, Vector3 scale,
                  Vector3 offset = Vector3::zero(), Quaternion rotation = Quaternion::identity());
    glm::mat4 PartMatrix(const Part& part) const;
    // The material a part is drawn with.
    Material& PartMaterial(const Part& part);
    Bounds bounds() const override;
    Kind kind() const override { return Kind::SkinnedMesh; }

    void OnEnable() override;

    static void Reflect(Fields<SkinnedMeshRenderer>& f) {
        f("materials", &SkinnedMeshRenderer::materials)("parts", &SkinnedMeshRenderer::parts);
    }

private:
    std::vector<std::shared_ptr<Material>> resolved_;  // of `materials`, when enabled
};
