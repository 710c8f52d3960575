#pragma once
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Renderer.h"

// Draws one mesh with one material at its object's placement. Renderers sharing a mesh and a
// material are drawn together in one instanced call. Scene data picks a primitive ("mesh"); code
// may set any mesh instead.
class MeshRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "MeshRenderer";

    PrimitiveType primitive = PrimitiveType::Box;
    std::shared_ptr<Mesh> mesh;  // none: the primitive

    void SetPrimitive(PrimitiveType type) {
        primitive = type;
        mesh = nullptr;
    }
    const Mesh& drawMesh() const { return mesh ? *mesh : *Mesh::Primitive(primitive); }
    Bounds bounds() const override;
    Kind kind() const override { return Kind::Mesh; }

    static void Reflect(Fields<MeshRenderer>& f) { f("mesh", &MeshRenderer::primitive); }
};
