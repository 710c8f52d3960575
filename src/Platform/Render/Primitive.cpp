/*
 * Builds a ready-made shape in order: the named object, its mesh renderer, then a collider where
 * the shape has one.
 */
#include "Platform/Render/Primitive.h"

#include <cctype>
#include <string>

#include "Platform/Physics/Collider.h"
#include "Platform/Render/MeshRenderer.h"

namespace {

void AddFittingCollider(GameObject& obj, PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            obj.AddComponent<BoxCollider>();
            break;
        case PrimitiveType::Sphere:
            obj.AddComponent<SphereCollider>();
            break;
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            obj.AddComponent<CapsuleCollider>();
            break;
        default:
            break;
    }
}

}  // namespace

GameObject& CreatePrimitive(PrimitiveType type, Transform* parent) {
    std::string name = PrimitiveTypeName(type);
    // The cast keeps toupper's argument in its valid range when char is signed; "box" becomes
    // "Box".
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    GameObject& obj = GameObject::Create(name, parent);
    // SetPrimitive also clears the mesh pointer, so drawMesh falls back to the shared primitive.
    obj.AddComponent<MeshRenderer>().SetPrimitive(type);
    AddFittingCollider(obj, type);
    return obj;
}
