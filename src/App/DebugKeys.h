#pragma once
// The developer keys of a windowed run: F2 switches the debug view (collider outlines and the
// navigation mesh) on and off. Headless runs keep what --debug-draw said.
#include "Platform/Core/World.h"

class DebugKeys : public Subsystem {
public:
    explicit DebugKeys(World& world) : world_(world) {}
    void AfterRoutines(float dt) override;

private:
    World& world_;
};
