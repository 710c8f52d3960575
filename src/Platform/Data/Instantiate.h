#pragma once
// Copies of templates and of scene objects. The clone gets every registered field of every
// component (references into the copied tree point at the copies, others stay), the original's
// active flag and local scale, and the name "<name>(Clone)"; Awake and OnEnable of its active
// behaviours run before Instantiate returns (unless a scene is being built, which runs them at its end).
#include "Platform/Core/GameObject.h"
#include "Platform/Math/Math.h"

// At the original's world position and rotation, at the scene root.
GameObject& Instantiate(const GameObject& original);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation);
// Under parent (keeping the original's local placement), or at the root when parent is null.
GameObject& Instantiate(const GameObject& original, Transform* parent);

// The copy of a component's object; returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original, Vector3 position,
                                                        Quaternion rotation) {
    const GameObject& g = original.gameObject();
    GameObject& copy = Instantiate(g, position, rotation);
    const auto& list = g.components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &original) return static_cast<T&>(*copy.components()[i]);
    return *copy.GetComponent<T>();
}
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original) {
    return Instantiate(original, original.transform().position(), original.transform().rotation());
}

// True for the objects of loaded templates (inactive, kept under a hidden holder across scenes).
bool IsTemplate(const GameObject& obj);
