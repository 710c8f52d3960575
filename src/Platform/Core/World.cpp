/*
 * Runs a world: it owns the objects, wakes and starts their behaviours, drives the hook passes and
 * routines of each frame, and takes destroyed things apart. A behaviour goes through
 * AwakeBehaviour, EnableBehaviour and the start queue before RunHookList will call it. Destroy and
 * the stop calls only mark or queue; ProcessDestroyQueue, CompactLists and CollectRoutines do the
 * removal later, so pointers stay good while the passes run. Hooks may call back into the world,
 * which is why the lifecycle flags are set before the hook they guard is called.
 */
#include "Platform/Core/World.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "Platform/Core/ComponentCast.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"

namespace {
World* g_current = nullptr;
// Clock sums carry rounding error; a step or deadline missed by less than this counts as reached.
constexpr double kClockEpsilon = 1e-7;
}  // namespace

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    // The objects go first, since DestroyNow reports each to the subsystems. The world gives up
    // being current last, so hooks run on the way can still reach it.
    DestroyAll(false);
    CollectRoutines();
    subsystems_.clear();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world is running");
    return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

World::CurrentScope::CurrentScope(World& world) : world_(world), previous_(g_current) { g_current = &world; }
World::CurrentScope::~CurrentScope() { g_current = previous_ ? previous_ : &world_; }

// A NaN or infinite scale would spoil the summed clocks for good; such values and negative ones
// become 0, a pause.
void World::SetTimeScale(float scale) { time_.timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f; }

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

void World::ReportException(Component& c, const char* hook, const char* what) {
    Log::Error(fmt::format("Exception in {}.{} on {}: {}", c.type().name, hook, c.transform().Path(), what));
}

void World::ReportSubsystemException(const Subsystem& s, const char* hook, const char* what) {
    const char* mangled = typeid(s).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    Log::Error(fmt::format("Exception in {}.{}: {}", status == 0 ? name.get() : mangled, hook, what));
}

void World::NotifySceneUnloading() {
    EachSubsystem("SceneUnloading", [](Subsystem& s) { s.SceneUnloading(); });
}
void World::NotifySceneLoaded() {
    EachSubsystem("SceneLoaded", [](Subsystem& s) { s.SceneLoaded(); });
}

// ---- creation and activation ----

GameObject& World::NewObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
    GameObject& ref = *obj;
    ref.creationIndex_ = nextCreationIndex_++;
    ref.inWorldList_ = true;
    objects_.push_back(std::move(obj));
    if (parent) {
        // Linked by hand, not through SetParent: a new object has no world placement to keep, and
        // its transform already starts dirty.
        ref.transform_->parent_ = parent;
        parent->children_.push_back(ref.transform_);
        ref.TreeChanged();
        ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return ref;
}

// Lists the behaviour in the passes whose hook it overrides, even when it cannot wake yet:
// RunHookList skips it until it has started. Awake and OnEnable run here at once unless a batch is
// open or the object is inactive.
void World::ComponentAdded(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    const TypeInfo& t = c.type();
    if (t.Has(HookUpdate)) updateList_.push_back(b);
    if (t.Has(HookFixedUpdate)) fixedList_.push_back(b);
    if (t.Has(HookLateUpdate)) lateList_.push_back(b);
    if (t.Has(HookOnGUI)) guiList_.push_back(b);
    if (batchDepth_ > 0) {
        batchPending_.push_back(Ref<Component>(&c));
        return;
    }
    if (!c.gameObject().activeInHierarchy()) return;  // wakes when the object is activated
    AwakeBehaviour(*b);
    // Looked at again because Awake may have disabled the behaviour or deactivated its object.
    if (b->enabled_ && c.gameObject().activeInHierarchy()) EnableBehaviour(*b);
}

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Moved out first, as a hook below may open a batch and fill batchPending_ again. An entry
    // whose component has gone resolves to null and is skipped; one listed twice, by
    // ComponentAdded and Activated, is stopped by the behaviour's own flags.
    auto pending = std::move(batchPending_);
    batchPending_.clear();
    for (const Ref<Component>& r : pending) {
        auto* b = dynamic_cast<Behaviour*>(r.get());
        if (!b || b->dead_ || !b->gameObject().activeInHierarchy()) continue;
        AwakeBehaviour(*b);
        if (b->enabled_ && b->gameObject().activeInHierarchy()) EnableBehaviour(*b);
    }
}

void World::AwakeBehaviour(Behaviour& b) {
    if (b.awoken_) return;
    b.awoken_ = true;
    if (b.type().Has(HookAwake)) Invoke(b, "Awake", [&] { b.Awake(); });
}

// enableNotified_ pairs the hooks, so neither OnEnable nor OnDisable comes twice in a row.
// startQueued_ keeps a behaviour switched off and on before its first Start from entering the
// queue twice.
void World::EnableBehaviour(Behaviour& b) {
    if (b.enableNotified_ || b.dead_) return;
    b.enableNotified_ = true;
    if (b.type().Has(HookOnEnable)) Invoke(b, "OnEnable", [&] { b.OnEnable(); });
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
    }
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.enableNotified_) return;
    b.enableNotified_ = false;
    if (b.type().Has(HookOnDisable)) Invoke(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::Activated(GameObject& obj) {
    if (batchDepth_ > 0) {
        for (const auto& c : obj.components_)
            if (ComponentCast<Behaviour>(c.get())) batchPending_.push_back(Ref<Component>(c.get()));
        return;
    }
    // Index loop: hooks may add components to this object.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        // A hook of an earlier component may have switched the object off; the rest then wait for
        // the next activation.
        if (!obj.activeInHierarchy_) return;
        auto* b = ComponentCast<Behaviour>(obj.components_[i].get());
        if (!b || b->dead_) continue;
        AwakeBehaviour(*b);
        if (b->enabled_ && obj.activeInHierarchy_) EnableBehaviour(*b);
    }
}

void World::Deactivated(GameObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        auto* b = ComponentCast<Behaviour>(obj.components_[i].get());
        if (!b) continue;
        DisableBehaviour(*b);
        // Ends routines for good, even those of disabled behaviours. SetEnabled(false) does not do
        // this: routines outlive a disable, not a deactivation.
        StopRoutines(*b);
    }
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    gameObject().TreeChanged();
    // Before Awake or on an inactive object the flag alone is enough: Activated or EndBatch reads
    // it when the behaviour wakes.
    if (!awoken_ || !gameObject().activeInHierarchy()) return;
    World& w = World::Current();
    if (on)
        w.EnableBehaviour(*this);
    else
        w.DisableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineId Behaviour::StartRoutine(Routine routine) {
    return World::Current().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineId id) { World::Current().StopRoutine(*this, id); }
void Behaviour::StopAllRoutines() { World::Current().StopRoutines(*this); }

// ---- the frame ----

void World::Frame(double realDeltaSeconds) {
    CurrentScope current(*this);
    EachSubsystem("BeginFrame", [](Subsystem& s) { s.BeginFrame(); });

    TimeState& t = time_;
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;  // NaN or negative clocks count as no time
    // Capped, so a long stall cannot call for a flood of fixed steps. Scaling can lift the delta
    // over the cap again, hence the second min. realtimeSinceStartup takes the uncapped value.
    t.unscaledDeltaTime = float(std::min<double>(realDeltaSeconds, TimeState::maximumDeltaTime));
    t.deltaTime = std::min(t.unscaledDeltaTime * t.timeScale, TimeState::maximumDeltaTime);
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    t.realtimeSinceStartup += realDeltaSeconds;
    ++t.frameCount;

    RunStartPass();

    // Fixed steps catch up with the game clock and leave the rest for later: if the step were
    // 0.02, a frame adding 0.05 would run two and carry 0.01 over. At time scale 0 the clock
    // stands still, so no new steps fall due.
    while (t.fixedTime + TimeState::fixedDeltaTime <= t.time + kClockEpsilon) {
        t.fixedTime += TimeState::fixedDeltaTime;
        t.inFixedStep = true;
        // Run again in each step, so what an earlier step enabled gets its Start before its first
        // FixedUpdate.
        RunStartPass();
        RunHookList(fixedList_, HookFixedUpdate);
        EachSubsystem("FixedStep", [](Subsystem& s) { s.FixedStep(TimeState::fixedDeltaTime); });
        t.inFixedStep = false;
    }

    RunHookList(updateList_, HookUpdate);
    ResumeRoutines();
    EachSubsystem("AfterRoutines", [&](Subsystem& s) { s.AfterRoutines(t.deltaTime); });
    RunHookList(lateList_, HookLateUpdate);
    if (!headless) EachSubsystem("Render", [](Subsystem& s) { s.Render(); });
    EachSubsystem("GUI", [](Subsystem& s) { s.GUI(); });

    // Destroy has only queued until here, so objects and components destroyed in the passes above
    // still exist in memory. The scene change follows, when no hook list is being walked.
    ProcessDestroyQueue();
    LoadPendingScene();
    EachSubsystem("EndFrame", [](Subsystem& s) { s.EndFrame(); });
}

void World::RunStartPass() {
    // Behaviours enabled during a Start join this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        b->startQueued_ = false;
        // One disabled since it was queued is dropped without Start; EnableBehaviour can queue it
        // again, as startQueued_ is now clear.
        if (b->dead_ || b->started_ || !b->enableNotified_) continue;
        b->started_ = true;
        if (b->type().Has(HookStart)) Invoke(*b, "Start", [&] { b->Start(); });
    }
    startQueue_.clear();
}

void World::RunHookList(std::vector<Behaviour*>& list, Hook hook) {
    const char* name = hook == HookUpdate ? "Update" : hook == HookFixedUpdate ? "FixedUpdate" : "LateUpdate";
    // Behaviours added during the pass have not started, so they would be skipped anyway.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Checked as each turn comes, so a behaviour disabled by an earlier one in this pass is
        // skipped.
        if (!b->started_ || !b->enableNotified_ || b->dead_) continue;
        switch (hook) {
            case HookUpdate:
                Invoke(*b, name, [&] { b->Update(); });
                break;
            case HookFixedUpdate:
                Invoke(*b, name, [&] { b->FixedUpdate(); });
                break;
            default:
                Invoke(*b, name, [&] { b->LateUpdate(); });
                break;
        }
    }
}

// ---- destruction ----

void Destroy(GameObject& obj) { World::Current().Destroy(obj); }
void Destroy(GameObject& obj, float seconds) { World::Current().Destroy(obj, seconds); }
void Destroy(Component& c) {
    if (auto* t = dynamic_cast<Transform*>(&c)) {
        // A transform cannot leave its object; destroying it means destroying the object.
        World::Current().Destroy(t->gameObject());
        return;
    }
    World::Current().Destroy(c);
}
// The mark goes on the root because DestroyAll looks at roots alone.
void DontDestroyOnLoad(GameObject& obj) { obj.transform().root().gameObject().dontDestroyOnLoad_ = true; }

void World::Destroy(GameObject& obj, float delaySeconds) {
    if (delaySeconds > 0) {
        // Counted on the game clock, so a pause holds it back: 2 seconds asked for at 10.0 fall
        // due at 12.0. The Ref lets the object go earlier by another way.
        timedDestroys_.push_back({Ref<GameObject>(&obj), time_.time + delaySeconds});
        return;
    }
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    destroyQueue_.push_back(&obj);
}

void World::Destroy(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    c.gameObject().TreeChanged();  // lookups skip it from now on
    componentDestroyQueue_.push_back(&c);
}

void World::ProcessDestroyQueue() {
    if (!timedDestroys_.empty()) {
        for (auto& td : timedDestroys_)
            if (td.obj && time_.time + kClockEpsilon >= td.at) {
                Destroy(*td.obj);
                td.obj = nullptr;
            }
        std::erase_if(timedDestroys_, [](const TimedDestroy& td) { return !td.obj; });
    }
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // OnDestroy may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Taken out first, since hooks queue onto the members; what they add is handled in the
        // next round. Objects are only unlinked here and freed in CompactLists, so a queued
        // component of an object just destroyed can still be asked for its owner, and is then
        // skipped.
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) DestroyNow(*o);
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) DestroyComponentNow(*c);
    }
    CompactLists();
}

// Works in phases over a snapshot of the tree: the OnDisable calls come before the first
// OnDestroy, then the subsystems hear of each object while the links are still whole, and then the
// tree is cut loose and its behaviours marked dead.
void World::DestroyNow(GameObject& root) {
    if (!root.inWorldList_) return;  // already gone with an ancestor
    std::vector<GameObject*> subtree;
    auto collect = [&](auto&& self, GameObject& g) -> void {
        subtree.push_back(&g);
        for (Transform* c : g.transform().children()) self(self, c->gameObject());
    };
    collect(collect, root);
    for (GameObject* g : subtree) {
        // Children are marked too, so Destroy and SetParent called from an OnDestroy leave them
        // alone.
        g->destroyPending_ = true;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                DisableBehaviour(*b);
                StopRoutines(*b);
            }
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get()); b && b->awoken_ && !b->dead_) {
                if (b->type().Has(HookOnDestroy)) Invoke(*b, "OnDestroy", [&] { b->OnDestroy(); });
            }
    for (GameObject* g : subtree)
        EachSubsystem("ObjectDestroyed", [g](Subsystem& s) { s.ObjectDestroyed(*g); });
    root.TreeChanged();
    root.transform().DetachFromParent();
    for (GameObject* g : subtree) {
        g->inWorldList_ = false;
        tags_.Remove(*g);
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->dead_ = true;
    }
    listsDirty_ = true;
}

void World::DestroyComponentNow(Component& c) {
    // Kept aside, as c is freed by the erase below and g is needed after it.
    GameObject& g = c.gameObject();
    if (!g.inWorldList_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        DisableBehaviour(*b);
        StopRoutines(*b);
        if (b->awoken_ && b->type().Has(HookOnDestroy)) Invoke(*b, "OnDestroy", [&] { b->OnDestroy(); });
        b->dead_ = true;
        // The lists must drop the pointer before the component is freed.
        auto drop = [b](std::vector<Behaviour*>& l) { std::erase(l, b); };
        drop(updateList_), drop(fixedList_), drop(lateList_), drop(guiList_), drop(startQueue_);
    }
    std::erase_if(g.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    g.TreeChanged();
}

// The order matters: the tests read dead_ and CollectRoutines reaches the owners, so lists and
// routines are cleared before objects_ frees the objects with their components.
void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto dead = [](Behaviour* b) { return b->dead_; };
    std::erase_if(updateList_, dead);
    std::erase_if(fixedList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(guiList_, dead);
    std::erase_if(startQueue_, [](Behaviour* b) { return !b || b->dead_; });
    CollectRoutines();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->inWorldList_; });
}

void World::DestroyAll(bool keepDontDestroyOnLoad) {
    for (GameObject* root : RootObjects())
        if (!keepDontDestroyOnLoad || !root->dontDestroyOnLoad_) Destroy(*root);
    timedDestroys_.clear();
    ProcessDestroyQueue();
}

// ---- scenes ----

void World::LoadPendingScene() {
    if (!hasPendingScene_) return;
    // Cleared before the load, so a request made during it is not wiped out afterwards.
    hasPendingScene_ = false;
    SceneManager::LoadNow(*this, pendingScene_);
}

// ---- routines ----

RoutineId World::StartRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.dead_ || !owner.gameObject().activeInHierarchy()) {
        Log::Error(fmt::format("Routine on {} ({}) could not start: the object is inactive or destroyed",
                               owner.transform().Path(), owner.type().name));
        return {};
    }
    // Held by pointer so that its address stays put: the promise points at the task, and routines_
    // may grow while the routine runs.
    auto task = std::make_unique<RoutineTask>();
    RoutineTask& t = *task;
    t.id = RoutineId{nextRoutineId_++};
    t.owner = &owner;
    t.ownerHandle = owner.handle();
    t.top = routine.release();
    t.leaf = t.top;
    t.top.promise().task = &t;
    routines_.push_back(std::move(task));
    ++owner.routineCount_;
    // Runs the routine up to its first suspension before StartRoutine returns; it may already be
    // done by then.
    ResumeTask(t);
    return t.id;
}

// Resumes at leaf, while top tells whether the whole routine is over. running keeps ResumeRoutines
// from re-entering the task and CollectRoutines from freeing its frame; currentTask_ is put back
// afterwards because a routine may start another. An exception from a routine stopped meanwhile is
// dropped.
void World::ResumeTask(RoutineTask& t) {
    RoutineTask* outer = currentTask_;
    currentTask_ = &t;
    t.running = true;
    t.leaf.resume();
    t.running = false;
    currentTask_ = outer;
    if (t.top.done()) {
        if (t.top.promise().error && !t.done) {
            try {
                std::rethrow_exception(t.top.promise().error);
            } catch (const std::exception& e) {
                // Looked up by handle rather than through t.owner, since the owner may be gone;
                // then nothing is logged.
                if (auto* o = static_cast<Behaviour*>(ObjectSlots::Resolve(t.ownerHandle)))
                    ReportException(*o, "routine", e.what());
            } catch (...) {
                if (auto* o = static_cast<Behaviour*>(ObjectSlots::Resolve(t.ownerHandle)))
                    ReportException(*o, "routine", "unknown exception");
            }
        }
        t.done = true;
    }
}

void World::ResumeRoutines() {
    // Routines started during this pass have already had their first run and wait for the next
    // pass.
    const size_t n = routines_.size();
    bool anyDone = false;
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *routines_[i];
        if (t.done || t.running) {
            anyDone |= t.done;
            continue;
        }
        // A frame wait looks at the frame count, so it goes on at time scale 0; a timed wait looks
        // at the game clock and stands still.
        bool ready =
            t.nextFrame ? time_.frameCount >= t.readyFrame : time_.time + kClockEpsilon >= t.deadline;
        if (!ready) continue;
        ResumeTask(t);
        anyDone |= t.done;
    }
    if (anyDone) CollectRoutines();
}

// Marks the task; its frame is destroyed by a later CollectRoutines, as the caller may be that
// very routine. An id of another owner's routine does nothing.
void World::StopRoutine(Behaviour& owner, RoutineId id) {
    for (auto& t : routines_)
        if (t->owner == &owner && t->id == id) t->done = true;
}

void World::StopRoutines(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& t : routines_)
        if (t->owner == &owner) t->done = true;
}

void World::CollectRoutines() {
    // A routine that stops itself is still on the stack; its frame goes at the next collection.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineTask>& t) {
        if (!t->done || t->running) return false;
        // Balances the increment in StartRoutine; with the owner freed there is no count to keep.
        if (auto* o = static_cast<Behaviour*>(ObjectSlots::Resolve(t->ownerHandle))) --o->routineCount_;
        t->top.destroy();
        return true;
    });
}
