#pragma once
// The world's objects by tag: one list per tag in creation order, kept as tags change and objects go,
// so a lookup by tag walks only the objects that carry it and compares no strings. "Untagged", the tag
// of nearly every object, has no list (lookups of it walk the world). A tag's nearest-object searches go
// through a grid of its own (TagGrid), made on the first search.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GameObject;
class TagGrid;
struct Vector3;

class TagIndex {
public:
    static constexpr std::string_view kUntagged = "Untagged";

    TagIndex();
    ~TagIndex();
    TagIndex(const TagIndex&) = delete;
    TagIndex& operator=(const TagIndex&) = delete;

    // obj's tag is changing from `from` to `to` (obj is in the world).
    void Retag(GameObject& obj, std::string_view from, std::string_view to);
    // obj leaves the world.
    void Remove(GameObject& obj);

    // Every object with the tag, active or not, in creation order; none for "Untagged".
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;
    // The active object with the tag nearest to `here` whose squared distance is below maxSqrDistance
    // (the earliest created of equally near ones), or none.
    GameObject* Nearest(std::string_view tag, const Vector3& here, float maxSqrDistance);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        std::vector<GameObject*> objects;
        std::unique_ptr<TagGrid> grid;
    };
    Entry* Find(std::string_view tag) const;
    void Add(GameObject& obj, std::string_view tag);
    void Drop(GameObject& obj, std::string_view tag);

    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> tags_;
};
