#pragma once
// Engine modules (input, physics, navigation, rendering, audio) install their subsystems into a new
// world through this list, so the program and the test worlds are wired the same way. The frame
// calls subsystems in install order, so every module has its own rank: two modules of one rank
// would leave their order to the start-up order of their files, and registering one is refused.
#include <functional>
#include <string>
#include <vector>

class World;

namespace EngineModules {

// The engine's ranks, lower first; the gaps are for the program's own modules.
namespace Rank {
constexpr int AdEvents = 5;  // advert results, before anything reads this frame
constexpr int Input = 10;    // platform events and the keys
constexpr int AdInput = 25;  // an open advert takes the pointer before the game sees it
constexpr int Animation = 80;
constexpr int Particles = 90;
constexpr int Physics = 100;
constexpr int Render = 105;
constexpr int UI = 110;         // pointer events to the canvases, after the scene is drawn
constexpr int AdOverlay = 120;  // the advert is drawn over everything
constexpr int Navigation = 125;
}  // namespace Rank

struct Module {
    std::string name;
    int order = 0;  // lower first; unique
    std::function<void(World&)> install;
};
// Throws std::logic_error when another module already has the rank.
void Register(Module module);
// Installs every registered module into the world, in order.
void InstallAll(World& world);
// The registered modules' names in install order.
std::vector<std::string> Names();

}  // namespace EngineModules
