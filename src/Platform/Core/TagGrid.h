#pragma once
// Objects of one tag filed in square cells of the ground plane (x, z), for nearest-object searches over
// a crowd: a search looks at the cells within its reach instead of every object. The grid keeps itself
// current: a filed transform tells it when it may have moved (Transform::MoveListener), and the search
// files again what moved before it looks, so it sees every object where it is at that moment.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Transform.h"

class GameObject;

class TagGrid final : public Transform::MoveListener {
public:
    static constexpr float kCellSize = 4;

    // Files every object of the tag's list.
    explicit TagGrid(const std::vector<GameObject*>& objects);
    ~TagGrid() override;
    TagGrid(const TagGrid&) = delete;
    TagGrid& operator=(const TagGrid&) = delete;

    void Add(GameObject& obj);
    void Remove(GameObject& obj);

    // The active, not destroyed object nearest to `here` whose squared distance (in 3D) is below
    // maxSqrDistance, the earliest created of equally near ones; none when there is none.
    GameObject* Nearest(const Vector3& here, float maxSqrDistance);

    void Moved(Transform& t) override;

private:
    // Positions beyond the cells' range (not finite, or too far out): always looked at.
    static constexpr uint64_t kNowhere = 0x8000000080000000ull;
    struct Slot {
        uint64_t cell;
        uint32_t index;       // in the cell's list
        bool queued = false;  // listed in moved_
    };
    static uint64_t CellOf(const Vector3& p);
    static uint64_t Key(int32_t cx, int32_t cz) { return (uint64_t(uint32_t(cx)) << 32) | uint32_t(cz); }
    void File(GameObject& obj);
    void Unfile(const Slot& slot);
    void Refile();

    std::unordered_map<uint64_t, std::vector<GameObject*>> cells_;  // emptied cells keep their room
    std::unordered_map<GameObject*, Slot> slots_;
    std::vector<GameObject*> moved_;
};
