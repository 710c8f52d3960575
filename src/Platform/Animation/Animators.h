#pragma once
// The animation module: advances every enabled animator by the game's frame time after the
// routines, so parameters set in Update and routines show in the same frame.
#include <vector>

#include "Platform/Core/World.h"

class Animator;

class Animators : public Subsystem {
public:
    explicit Animators(World& world) : world_(world) {}
    static Animators* Of(World& world) { return world.GetSubsystem<Animators>(); }
    void Add(Animator& a);
    void Remove(Animator& a);
    size_t count() const { return list_.size(); }
    void AfterRoutines(float dt) override;

private:
    World& world_;
    std::vector<Animator*> list_;
};
