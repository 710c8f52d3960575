#pragma once
// Builds an interface tree from child paths, the way a stage's scene data nests its panels.
#include <string>

#include "Platform/Core/GameObject.h"

// The object at path ("Main/money/Text") below root, made with its missing parents.
inline GameObject& UiNode(GameObject& root, const std::string& path) {
    Transform* parent = &root.transform();
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
        Transform* next = parent->Find(name);
        if (!next) next = &GameObject::Create(name, parent).transform();
        parent = next;
        if (slash == std::string::npos) return parent->gameObject();
        start = slash + 1;
    }
}
