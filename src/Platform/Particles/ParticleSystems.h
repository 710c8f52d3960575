#pragma once
// The particle module: advances every enabled particle system by the game's frame time after the
// routines (the animation step), then carries out the end actions of systems that finished.
#include <vector>

#include "Platform/Core/World.h"

class ParticleSystem;

class ParticleSystems : public Subsystem {
public:
    static ParticleSystems* Of(World& world) { return world.GetSubsystem<ParticleSystems>(); }

    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    size_t count() const { return systems_.size(); }

    void AfterRoutines(float dt) override;

private:
    std::vector<ParticleSystem*> systems_;
    std::vector<Ref<ParticleSystem>> finished_;
};
