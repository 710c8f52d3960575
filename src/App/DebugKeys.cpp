/*
 * Registers a module that gives a world its F2 toggle, polled after the routines of a frame and
 * ignored in headless runs.
 */
#include "App/DebugKeys.h"

#include "Platform/Core/EngineModules.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/PhysicsDebug.h"

void DebugKeys::AfterRoutines(float) {
    if (!world_.headless && Input::GetKeyDown("F2")) PhysicsDebug::SetEnabled(!PhysicsDebug::enabled());
}

namespace {
constexpr int kRank = 30;  // reads the keys after the input module, before anything draws
// A renumbering of the engine's ranks that breaks this order stops the build.
static_assert(EngineModules::Rank::Input < kRank && kRank < EngineModules::Rank::Render);
const bool kRegistered = [] {
    EngineModules::Register({"debug-keys", kRank, [](World& w) { w.AddSubsystem<DebugKeys>(w); }});
    return true;
}();
}  // namespace
