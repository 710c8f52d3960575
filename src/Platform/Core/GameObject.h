#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/ComponentCast.h"
#include "Platform/Core/Transform.h"

class World;

// A named, tagged node of the scene with an ordered list of components; the first is its Transform.
// Objects are owned by the world; everything else holds Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an empty object in the current world, at the scene root or under parent.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    std::string name;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T>
    T& AddComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        Attach(std::move(c), TypeOf<T>());
        return ref;
    }
    // Adds a component made by its type's factory (data loading).
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* p = ComponentCast<T>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* p = ComponentCast<T>(c.get()); p && !c->destroyPending_) out.push_back(p);
        return out;
    }
    // Depth first, this object first; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (Transform* child : transform_->children())
            if (T* p = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* p = t->gameObject().template GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over the current world's objects.
    static GameObject* FindWithTag(std::string_view tag);
    // Active objects with the tag, in creation order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The same into a list the caller keeps (emptied first), so a lookup every frame allocates nothing.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
    // The active object with the tag nearest to `here` whose squared distance from it is below
    // maxSqrDistance (of equally near ones the earliest created), or none: what a walk over
    // FindGameObjectsWithTag keeping the first strictly nearer one finds, through the tag's grid.
    static GameObject* FindNearestWithTag(std::string_view tag, const Vector3& here, float maxSqrDistance);
    // An active object by name, or by path "/A/B" or "A/B" from a scene root.
    static GameObject* Find(std::string_view nameOrPath);

    bool destroyPending() const { return destroyPending_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    // Hidden objects are left out of scene dumps (service hosts).
    bool hidden = false;
    uint64_t creationIndex() const { return creationIndex_; }
    // Grows whenever something in this object's tree changes shape: an object joins, leaves, moves or is
    // switched on or off, a component is added, removed or switched. Kept at the root, so a cache of one
    // tree (the interface's layout) is not spoilt by changes elsewhere.
    uint64_t treeRevision() const;

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    friend void DontDestroyOnLoad(GameObject& obj);
    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> c, const TypeInfo& type);
    void RefreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
    void RefreshActiveAfterReparent();
    void ApplyActiveChanges(size_t from);
    void TreeChanged();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* p = ComponentCast<T>(c.get()); p && !c->destroyPending_) out.push_back(p);
        for (Transform* child : transform_->children())
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string tag_ = "Untagged";
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    bool inWorldList_ = false;
    uint64_t creationIndex_ = 0;
    uint64_t treeRevision_ = 0;  // read at roots only
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
inline bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }
inline const std::string& Component::name() const { return gameObject_->name; }
inline Transform& Component::transform() const { return gameObject_->transform(); }
