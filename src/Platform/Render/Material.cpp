/*
 * Numbers new materials and shares one instance between equal descriptions. Shared looks for a
 * live match under a lock before making one; Clone returns a separate copy that never enters that
 * list.
 */
#include "Platform/Render/Material.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {
std::atomic<uint64_t> g_nextMaterial{1};
}

uint64_t Material::NewId() { return g_nextMaterial++; }

Material::Material() : id_(NewId()) {}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy constructor duplicated the id too, so replace it.
    copy->id_ = NewId();
    return copy;
}

std::shared_ptr<Material> Material::Shared(const MaterialDesc& desc) {
    // Few distinct descriptions exist in a game; a short list beats hashing colours.
    static std::mutex mutex;
    // Weak, so the list keeps no material alive.
    static std::vector<std::weak_ptr<Material>> known;
    std::lock_guard lock(mutex);
    for (size_t i = 0; i < known.size();) {
        std::shared_ptr<Material> m = known[i].lock();
        if (!m) {
            // The last entry fills the hole and i stays put, so that entry is checked next.
            known[i] = known.back();
            known.pop_back();
            continue;
        }
        if (static_cast<const MaterialDesc&>(*m) == desc) return m;
        ++i;
    }
    auto m = std::make_shared<Material>(desc);
    known.push_back(m);
    return m;
}

bool ProceduralTextureFromName(std::string_view name, ProceduralTexture& out) {
    // An unknown name leaves out untouched.
    if (const long long* v = OutbreakEnumTable(static_cast<ProceduralTexture*>(nullptr)).ValueOf(name)) {
        out = ProceduralTexture(*v);
        return true;
    }
    return false;
}
