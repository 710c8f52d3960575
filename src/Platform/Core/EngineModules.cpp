/*
 * Keeps a process-wide list of modules sorted by rank as they register, so installing and naming
 * them are plain walks over it.
 */
#include "Platform/Core/EngineModules.h"

#include <algorithm>
#include <stdexcept>

namespace EngineModules {
namespace {
// Kept sorted by rank.
std::vector<Module>& modules() {
    // Local static, so registration during static initialisation finds a built list.
    static std::vector<Module> m;
    return m;
}
}  // namespace

void Register(Module module) {
    auto& list = modules();
    // Finds the first module whose rank is not lower: with 10 and 100 present, 25 goes before 100.
    // An equal rank could only sit exactly here, so one comparison finds a clash.
    auto at = std::lower_bound(list.begin(), list.end(), module.order,
                               [](const Module& m, int order) { return m.order < order; });
    if (at != list.end() && at->order == module.order)
        throw std::logic_error("engine module \"" + module.name + "\" has the rank " +
                               std::to_string(module.order) + " of \"" + at->name + "\"");
    list.insert(at, std::move(module));
}

void InstallAll(World& world) {
    for (auto& m : modules())
        if (m.install) m.install(world);
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& m : modules()) names.push_back(m.name);
    return names;
}
}  // namespace EngineModules
