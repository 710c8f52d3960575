#pragma once
// Ready-made shapes: an object with a mesh renderer of the primitive and a collider that fits it
// (box, sphere, capsule; a cylinder gets a capsule; the flat shapes and the cone get none).
#include "Platform/Core/GameObject.h"
#include "Platform/Render/Mesh.h"

// Named after the shape ("Sphere", "Box", ...), at the scene root or under parent.
GameObject& CreatePrimitive(PrimitiveType type, Transform* parent = nullptr);
