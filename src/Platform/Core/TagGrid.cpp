/*
 * Files objects by the ground cell they stand in and answers nearest-object searches from those
 * cells. cells_ holds the lists and slots_ remembers each object's cell and place in its list, so
 * the two must change together. A moved transform reports through Moved, which just queues the
 * object; Nearest runs Refile before it looks. The grid hangs itself on each filed transform as
 * its one move listener and takes itself off in Remove and in the destructor, so an object must be
 * removed before it is freed.
 */
#include "Platform/Core/TagGrid.h"

#include <cmath>

#include "Platform/Core/GameObject.h"

TagGrid::TagGrid(const std::vector<GameObject*>& objects) {
    for (GameObject* obj : objects) File(*obj);
}

TagGrid::~TagGrid() {
    for (auto& [obj, slot] : slots_) obj->transform().moveListener_ = nullptr;
}

// Floors rather than truncates, so the cells on either side of zero stay apart: x = 9 gives 2, x =
// -0.5 gives -1. The limit also keeps out the lowest int32 value, which kNowhere has in both
// halves, so a real cell cannot share its key.
uint64_t TagGrid::CellOf(const Vector3& p) {
    const double cx = std::floor(double(p.x) / kCellSize), cz = std::floor(double(p.z) / kCellSize);
    constexpr double kLimit = 2147483647.0;
    if (!(std::abs(cx) < kLimit && std::abs(cz) < kLimit)) return kNowhere;
    return Key(int32_t(cx), int32_t(cz));
}

void TagGrid::File(GameObject& obj) {
    // Reading the position leaves the transform clean, so its next move is heard.
    const uint64_t cell = CellOf(obj.transform().position());
    std::vector<GameObject*>& list = cells_[cell];
    slots_[&obj] = {cell, uint32_t(list.size())};
    list.push_back(&obj);
    obj.transform().moveListener_ = this;
}

// Fills the gap with the last entry instead of shifting the list: when A leaves [A, B, C], C takes
// index 0 and its slot is corrected. The leaver's own slot is stale afterwards; the caller erases
// or replaces it.
void TagGrid::Unfile(const Slot& slot) {
    std::vector<GameObject*>& list = cells_[slot.cell];
    GameObject* last = list.back();
    list[slot.index] = last;
    slots_[last].index = slot.index;
    list.pop_back();
}

void TagGrid::Add(GameObject& obj) {
    if (!slots_.contains(&obj)) File(obj);
}

void TagGrid::Remove(GameObject& obj) {
    auto it = slots_.find(&obj);
    if (it == slots_.end()) return;
    const Slot slot = it->second;
    Unfile(slot);
    slots_.erase(&obj);
    std::erase(moved_, &obj);
    obj.transform().moveListener_ = nullptr;
}

void TagGrid::Moved(Transform& t) {
    auto it = slots_.find(&t.gameObject());
    if (it == slots_.end() || it->second.queued) return;
    it->second.queued = true;
    moved_.push_back(&t.gameObject());
}

void TagGrid::Refile() {
    for (GameObject* obj : moved_) {
        auto it = slots_.find(obj);
        if (it == slots_.end()) continue;
        it->second.queued = false;
        const Slot slot = it->second;
        // This read cleans the transform even when the cell stays the same; left dirty, it would
        // not report its next move.
        const uint64_t cell = CellOf(obj->transform().position());
        if (cell == slot.cell) continue;
        Unfile(slot);
        std::vector<GameObject*>& list = cells_[cell];
        slots_[obj] = {cell, uint32_t(list.size())};
        list.push_back(obj);
    }
    moved_.clear();
}

GameObject* TagGrid::Nearest(const Vector3& here, float maxSqrDistance) {
    Refile();
    if (!(maxSqrDistance > 0) || !std::isfinite(here.x) || !std::isfinite(here.y) || !std::isfinite(here.z))
        return nullptr;
    GameObject* best = nullptr;
    float bestD2 = maxSqrDistance;
    auto consider = [&](const std::vector<GameObject*>& list) {
        for (GameObject* obj : list) {
            if (!obj->activeInHierarchy() || obj->destroyPending()) continue;
            const float d2 = (obj->transform().position() - here).sqrMagnitude();
            // Equally near: the earliest created, as a walk in creation order keeps the first it met.
            if (d2 < bestD2 || (best && d2 == bestD2 && obj->creationIndex() < best->creationIndex())) {
                best = obj;
                bestD2 = d2;
            }
        }
    };
    // The plane's distance is never more than the 3D one: every object within reach is in these cells.
    const double reach = std::sqrt(double(maxSqrDistance));
    const double x0 = std::floor((here.x - reach) / kCellSize), x1 = std::floor((here.x + reach) / kCellSize);
    const double z0 = std::floor((here.z - reach) / kCellSize), z1 = std::floor((here.z + reach) / kCellSize);
    // A reach of 10 from x = 1 covers columns -3 to 2, six of them; six rows as well make 36
    // cells. With fewer lists than that in the map, or a range too wide for int32, every list is
    // walked instead.
    const double span = (x1 - x0 + 1) * (z1 - z0 + 1);
    if (!(span <= double(cells_.size())) || !(std::abs(x0) < 2e9 && std::abs(x1) < 2e9) ||
        !(std::abs(z0) < 2e9 && std::abs(z1) < 2e9)) {
        for (const auto& [cell, list] : cells_) consider(list);
        return best;
    }
    for (int32_t cx = int32_t(x0); cx <= int32_t(x1); ++cx)
        for (int32_t cz = int32_t(z0); cz <= int32_t(z1); ++cz)
            if (auto it = cells_.find(Key(cx, cz)); it != cells_.end()) consider(it->second);
    if (auto it = cells_.find(kNowhere); it != cells_.end()) consider(it->second);
    return best;
}
