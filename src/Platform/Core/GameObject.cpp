/*
 * Builds objects with their Transform, attaches components, spreads activity changes down the tree
 * and looks objects up in the current world. A change of activity runs in two steps: the whole
 * subtree is updated and the changed objects are listed, then the world is told about each one.
 * The list belongs to the world and is shared by nested changes, each using its own stretch at the
 * end. Tag lookups go through the world's tag index, except for the untagged value, which is
 * searched for among all objects.
 */
#include "Platform/Core/GameObject.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"

// The Transform is put in directly rather than through Attach, so it is always component 0 and the
// world gets no ComponentAdded call for it.
GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->type_ = &TypeOf<Transform>();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first, newest first, while the object they point at still exists.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Current().NewObject(std::move(name), parent);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // Must run before tag_ is overwritten, as the index is given both the old and the new tag.
    // Objects not in the world's list are left out of it.
    if (inWorldList_) world_->tags_.Retag(*this, tag_, tag);
    tag_ = std::move(tag);
}

// Climbs to the root, the only place where the counter is kept up to date. The cost grows with
// depth.
uint64_t GameObject::treeRevision() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().treeRevision_;
}

void GameObject::TreeChanged() {
    Transform* t = transform_;
    while (t->parent()) t = t->parent();
    ++t->gameObject().treeRevision_;
}

// Owner and type are set before the world hears of the component, so ComponentAdded can rely on
// both. The reference stays good after the move because only the pointer changes hands.
void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    TreeChanged();
    c->gameObject_ = this;
    c->type_ = &type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->ComponentAdded(ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("cannot add component " + type.name + " to " + name + ": the type cannot be created");
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c), type);
    return raw;
}

// Lists parents before their children, and only objects whose effective state flips. A child that
// is itself switched off stays inactive when its parent is switched on, so it is not listed. No
// hook runs during this walk.
void GameObject::RefreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (Transform* child : transform_->children())
        child->gameObject().RefreshActiveInHierarchy(now, changed);
}

void GameObject::ApplyActiveChanges(size_t from) {
    // Hooks may change activity again; each object acts on the state it ends up with. Their changes
    // stack above this one's in the same list (index loop: it may grow).
    std::vector<GameObject*>& changed = world_->activationChanges_;
    // The end is fixed before any hook runs, so entries added by nested changes are left to the
    // nested call.
    const size_t to = changed.size();
    for (size_t i = from; i < to; ++i) {
        GameObject* g = changed[i];
        if (g->activeInHierarchy_)
            world_->Activated(*g);
        else
            world_->Deactivated(*g);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Counts as a change even under an inactive parent, where no object's effective state flips.
    TreeChanged();
    RefreshActiveAfterReparent();
}

void GameObject::RefreshActiveAfterReparent() {
    Transform* p = transform_->parent();
    bool parentActive = !p || p->gameObject().activeInHierarchy_;
    // The world keeps the list's capacity: switching pooled objects on and off allocates nothing.
    std::vector<GameObject*>& changed = world_->activationChanges_;
    // Marks where this change's stretch starts. If an outer change listed 3 objects, a nested one
    // starts at 3 and Unwind cuts the list back to 3, also when a hook throws, so the outer loop's
    // entries stay in place.
    const size_t from = changed.size();
    struct Unwind {
        std::vector<GameObject*>& list;
        size_t size;
        ~Unwind() { list.resize(size); }
    } unwind{changed, from};
    RefreshActiveInHierarchy(parentActive, changed);
    ApplyActiveChanges(from);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World& w = World::Current();
    if (tag == TagIndex::kUntagged) {
        for (const auto& o : w.objects())
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) return o.get();
        return nullptr;
    }
    for (GameObject* o : w.tags_.Tagged(tag))
        if (o->activeInHierarchy_ && !o->destroyPending_) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    World& w = World::Current();
    out.clear();
    if (tag == TagIndex::kUntagged) {
        for (const auto& o : w.objects())
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag_ == tag) out.push_back(o.get());
        return;
    }
    for (GameObject* o : w.tags_.Tagged(tag))
        if (o->activeInHierarchy_ && !o->destroyPending_) out.push_back(o);
}

GameObject* GameObject::FindNearestWithTag(std::string_view tag, const Vector3& here, float maxSqrDistance) {
    World& w = World::Current();
    if (tag != TagIndex::kUntagged) return w.tags_.Nearest(tag, here, maxSqrDistance);
    GameObject* best = nullptr;
    float bestD2 = maxSqrDistance;
    for (const auto& o : w.objects()) {
        if (!o->activeInHierarchy_ || o->destroyPending_ || o->tag_ != tag) continue;
        const float d2 = (o->transform().position() - here).sqrMagnitude();
        // Strictly nearer, so of two equally near objects the one met first wins, and one exactly
        // at the maximum distance is not taken.
        if (d2 < bestD2) best = o.get(), bestD2 = d2;
    }
    return best;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& w = World::Current();
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        // "/A/B/C" splits into root name "A" and rest "B/C", which is resolved from that root's
        // Transform. Roots may share a name, so when one has no active match the search goes on to
        // the next.
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (const auto& o : w.objects()) {
            GameObject* root = o.get();
            if (root->transform().parent() || root->name != rootName) continue;
            Transform* t = root->transform().Find(rest);
            if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& o : w.objects())
        if (o->activeInHierarchy_ && !o->destroyPending_ && o->name == nameOrPath) return o.get();
    return nullptr;
}
