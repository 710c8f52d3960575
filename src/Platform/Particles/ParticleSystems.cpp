#include "Platform/Particles/ParticleSystems.h"

#include "Platform/Core/EngineModules.h"
#include "Platform/Particles/ParticleSystem.h"

// Keeps the enabled systems in an unordered list, each holding its own index in slot_, so joining
// and leaving need no search; every frame steps them all, then applies the end actions.
void ParticleSystems::Add(ParticleSystem& p) {
    if (p.slot_ >= 0) return;
    p.slot_ = static_cast<int>(systems_.size());
    systems_.push_back(&p);
}

void ParticleSystems::Remove(ParticleSystem& p) {
    if (p.slot_ < 0 || p.slot_ >= static_cast<int>(systems_.size()) || systems_[p.slot_] != &p) return;
    // The last entry fills the gap: removing slot 1 of 4 moves slot 3 there. Resetting p.slot_
    // must come last, since p may itself be that entry.
    ParticleSystem* last = systems_.back();
    systems_[p.slot_] = last;
    last->slot_ = p.slot_;
    systems_.pop_back();
    p.slot_ = -1;
}

void ParticleSystems::AfterRoutines(float dt) {
    finished_.clear();
    for (ParticleSystem* p : systems_) {
        bool wasAlive = p->isAlive();
        p->Simulate(dt);
        // Only the step that ends a system's life counts, so one already idle does not repeat its
        // end action.
        if (wasAlive && !p->isAlive() && p->endAction != ParticleEndAction::None) finished_.emplace_back(p);
    }
    // Disabling or destroying changes the list; do it once the stepping is over.
    for (const Ref<ParticleSystem>& r : finished_) {
        ParticleSystem* p = r.get();
        if (!p) continue;
        if (p->endAction == ParticleEndAction::Destroy)
            Destroy(p->gameObject());
        else
            p->gameObject().SetActive(false);
    }
}

namespace {
const bool kRegistered = [] {
    EngineModules::Register(
        {"particles", EngineModules::Rank::Particles, [](World& w) { w.AddSubsystem<ParticleSystems>(); }});
    return true;
}();
}  // namespace
