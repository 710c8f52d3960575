#pragma once
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Renderer.h"

// Draws one mesh with one material at its object's placement. Renderers sharing a mesh and a
// material are drawn together in one instanced call.
class MeshRenderer : public Renderer {
public:
    static constexpr const char* TypeName = "MeshRenderer";

    std::shared_ptr<Mesh> mesh;

    void SetPrimitive(PrimitiveType type) { mesh = Mesh::Primitive(type); }
    Bounds bounds() const override;
};
