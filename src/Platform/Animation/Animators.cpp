#include "Platform/Animation/Animators.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Core/EngineModules.h"

void Animators::Add(Animator& a) {
    if (a.slot_ >= 0) return;
    a.slot_ = static_cast<int>(list_.size());
    list_.push_back(&a);
}

void Animators::Remove(Animator& a) {
    if (a.slot_ < 0 || a.slot_ >= static_cast<int>(list_.size()) || list_[a.slot_] != &a) return;
    Animator* last = list_.back();
    list_[a.slot_] = last;
    last->slot_ = a.slot_;
    list_.pop_back();
    a.slot_ = -1;
}

void Animators::AfterRoutines(float dt) {
    // Advancing only moves transforms; no game code runs, so the list stays as it is. Where nothing draws
    // them, no bone is posed (the characters' parameters and motions still run).
    const bool pose = !world_.skipDrawingOnlyWork;
    for (Animator* a : list_) a->Advance(dt, pose);
}

namespace {
const bool kRegistered = [] {
    EngineModules::Register(
        {"animation", EngineModules::Rank::Animation, [](World& w) { w.AddSubsystem<Animators>(w); }});
    return true;
}();
}  // namespace
