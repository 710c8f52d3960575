/*
 * Keeps one list per tag, sorted by creation index, and a grid beside it once a nearest search has
 * asked for one. Retag and Remove go through Drop and Add, which change list and grid together.
 * Entries are never erased, so a list's address stays good even when its last object leaves.
 */
#include "Platform/Core/TagIndex.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/TagGrid.h"

namespace {
bool Earlier(const GameObject* a, const GameObject* b) { return a->creationIndex() < b->creationIndex(); }
const std::vector<GameObject*> kNone;
}  // namespace

TagIndex::TagIndex() = default;
TagIndex::~TagIndex() = default;

TagIndex::Entry* TagIndex::Find(std::string_view tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() ? nullptr : const_cast<Entry*>(&it->second);
}

void TagIndex::Add(GameObject& obj, std::string_view tag) {
    if (tag == kUntagged) return;
    auto it = tags_.find(tag);
    if (it == tags_.end()) it = tags_.emplace(std::string(tag), Entry{}).first;
    Entry& e = it->second;
    // Objects mostly get their tag as they are made: the end of the list is the usual place.
    auto at = e.objects.empty() || Earlier(e.objects.back(), &obj)
                  ? e.objects.end()
                  : std::lower_bound(e.objects.begin(), e.objects.end(), &obj, Earlier);
    e.objects.insert(at, &obj);
    if (e.grid) e.grid->Add(obj);
}

void TagIndex::Drop(GameObject& obj, std::string_view tag) {
    Entry* e = tag == kUntagged ? nullptr : Find(tag);
    if (!e) return;
    // Creation indexes sort the list without ties, so the binary search lands on obj or proves it
    // absent.
    auto at = std::lower_bound(e->objects.begin(), e->objects.end(), &obj, Earlier);
    if (at == e->objects.end() || *at != &obj) return;
    e->objects.erase(at);
    if (e->grid) e->grid->Remove(obj);
}

void TagIndex::Retag(GameObject& obj, std::string_view from, std::string_view to) {
    if (from == to) return;
    // Dropped first: a transform has one move listener, and the old grid clears it on removal.
    // Done after Add, that would silence the new grid.
    Drop(obj, from);
    Add(obj, to);
}

// The tag must still be the one obj was filed under, or its entry is not found.
void TagIndex::Remove(GameObject& obj) { Drop(obj, obj.tag()); }

const std::vector<GameObject*>& TagIndex::Tagged(std::string_view tag) const {
    const Entry* e = tag == kUntagged ? nullptr : Find(tag);
    return e ? e->objects : kNone;
}

GameObject* TagIndex::Nearest(std::string_view tag, const Vector3& here, float maxSqrDistance) {
    Entry* e = tag == kUntagged ? nullptr : Find(tag);
    if (!e) return nullptr;
    if (!e->grid) e->grid = std::make_unique<TagGrid>(e->objects);
    return e->grid->Nearest(here, maxSqrDistance);
}
