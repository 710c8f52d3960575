/*
 * Stores placement relative to the parent and derives the world matrix and rotation from it on
 * demand. A setter writes the local value and calls MarkDirty, which flags the subtree; a later
 * read of the world position, rotation or matrix runs UpdateWorld, which refreshes the ancestors
 * first. World setters convert into the parent's space and end in the local setters. Parent and
 * child pointers are plain links without ownership and must change in pairs.
 */
#include "Platform/Core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"

void Transform::MarkDirty() {
    // Invariant: a dirty transform has only dirty descendants, so the walk can stop early.
    if (dirty_) return;
    dirty_ = true;
    if (moveListener_) moveListener_->Moved(*this);
    for (Transform* c : children_) c->MarkDirty();
}

// A clean transform has clean ancestors, so the early return is enough. Otherwise the parent comes
// first, since its matrix goes into this one; locally a point is scaled, then rotated, then moved.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_.glm()) *
                      glm::mat4_cast(localRotation_.glm()) * glm::scale(glm::mat4(1.0f), localScale_.glm());
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseValid_ = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return Vector3(glm::vec3(world_[3]));
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// Multiplies the local scales axis by axis up to the root: (2, 1, 1) under (3, 1, 1) gives (6, 1,
// 1). Rotations between the levels are ignored, so under a turned, unevenly scaled parent it is an
// approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    UpdateWorld();
    return Vector3(glm::vec3(world_ * glm::vec4(p.glm(), 1.0f)));
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    UpdateWorld();
    if (!inverseValid_) {
        worldInverse_ = glm::inverse(world_);
        inverseValid_ = true;
    }
    return Vector3(glm::vec3(worldInverse_ * glm::vec4(p.glm(), 1.0f)));
}

// A Self delta is turned by the world rotation but not scaled, so its length is in world units
// whatever the parents' scale.
void Transform::Translate(Vector3 delta, Space space) {
    Vector3 worldDelta = space == Space::Self ? TransformDirection(delta) : delta;
    SetPosition(position() + worldDelta);
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Closer than a millionth of a unit there is no direction to look in; the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = World::Current().RootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this) return int(i);
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is creation order
    gameObject().TreeChanged();
    auto& list = parent_->children_;
    // The index counts the siblings left after this erase: in [A, B, C], moving A to 1 gives [B,
    // A, C]. Too large a value, as SetAsLastSibling passes, is clamped to the end.
    std::erase(list, this);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // An object on its way out is freed with the tree it was in when its destruction began: moving it (or
    // something into it) meanwhile, as a callback run by that destruction may try, would leave a parent
    // holding a freed child.
    if (gameObject().destroyPending() || (newParent && newParent->gameObject().destroyPending())) {
        Log::Error("SetParent of " + Path() +
                   ": it or its new parent is being destroyed; it stays where it is");
        return;
    }
    // Read while the old parent is still linked; after the detach these would give other values.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    gameObject().TreeChanged();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    gameObject().TreeChanged();
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * rot).normalized() : rot;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Divides out the new parents' scale: a world scale of 6 under 2 becomes 3. Where the
        // parents' scale is almost zero the world value is kept as it is.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    // MarkDirty stops at a dirty transform; with the flag cleared it is sure to walk down and tell
    // the listeners.
    dirty_ = false;
    MarkDirty();
    GameObject& go = gameObject();
    go.RefreshActiveAfterReparent();
}

// Empty parts are skipped, so "/a//b" finds what "a/b" does and an empty path gives this
// transform. There is no stepping back: if the first child named a has no b, a second a is not
// tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

std::string Transform::Path() const {
    std::string path;
    for (const Transform* t = this; t; t = t->parent_) path = "/" + t->gameObject().name + path;
    return path;
}
