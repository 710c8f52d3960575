#include "Platform/Core/EngineModules.h"

#include <algorithm>
#include <vector>

namespace EngineModules {
namespace {
std::vector<Module>& modules() {
    static std::vector<Module> m;
    return m;
}
}  // namespace

void Register(Module module) { modules().push_back(std::move(module)); }

void InstallAll(World& world) {
    auto list = modules();
    std::stable_sort(list.begin(), list.end(), [](const Module& a, const Module& b) { return a.order < b.order; });
    for (auto& m : list)
        if (m.install) m.install(world);
}
}  // namespace EngineModules
