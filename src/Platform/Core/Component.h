#pragma once
#include <string>

#include "Platform/Core/Object.h"
#include "Platform/Core/TypeInfo.h"

class GameObject;
class Transform;

// Anything attached to a game object. The owning object outlives its components.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }

    // Shortcuts to the owning object, as behaviours use them everywhere.
    template <class T>
    T* GetComponent() const;
    bool CompareTag(std::string_view tag) const;
    const std::string& name() const;

    bool destroyPending() const { return destroyPending_; }
    // Text shown by this component (labels), for scene dumps and tests; empty for most.
    virtual std::string dumpText() const { return {}; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool destroyPending_ = false;
};
