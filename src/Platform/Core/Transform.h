#pragma once
#include <string_view>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Math/Math.h"

// Position, rotation and scale in a hierarchy. Children keep their order (the sibling index).
// World values are cached and recomputed lazily after a change anywhere above.
class Transform final : public Component {
public:
    static constexpr const char* TypeName = "Transform";

    // Local placement, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World placement.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    enum class Space { Self, World };
    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    const glm::mat4& localToWorldMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
    bool IsChildOf(const Transform& other) const;
    // "a/b/c": children by name, inactive ones included; the first match at each step.
    Transform* Find(std::string_view path) const;
    // Path from the scene root, "/A/B".
    std::string Path() const;

    // Told when this transform's world placement may have changed, once until it is next read (a
    // spatial index that files the object; one per transform).
    struct MoveListener {
        virtual ~MoveListener() = default;
        virtual void Moved(Transform& t) = 0;
    };

private:
    friend class GameObject;
    friend class World;
    friend class TagGrid;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable glm::mat4 world_{1.0f};
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
    // The inverse of world_, made when first asked for after world_ changed (moving a child of this
    // transform to a world position needs it every time).
    mutable glm::mat4 worldInverse_{1.0f};
    mutable bool inverseValid_ = false;
    MoveListener* moveListener_ = nullptr;
};
