#pragma once
// Engine modules (input, physics, navigation, rendering, audio) install their subsystems into a new
// world through this list, so the program and the test worlds are wired the same way.
#include <functional>
#include <string>

class World;

namespace EngineModules {
struct Module {
    std::string name;
    int order = 0;  // lower first; the frame calls subsystems in install order
    std::function<void(World&)> install;
};
void Register(Module module);
// Installs every registered module into the world, in order.
void InstallAll(World& world);
}  // namespace EngineModules
