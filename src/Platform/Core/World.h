#pragma once
// The world runs the frame: it owns every game object, calls the behaviours' hooks in the frame
// order, steps the fixed clock, resumes routines, and applies destruction and scene loads at the
// end of the frame. Engine modules (input, physics, navigation, rendering) plug in as subsystems.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/TagIndex.h"

// An engine module driven by the frame. Every method has an empty default.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}                 // 1. platform events and input
    virtual void FixedStep(float /*dt*/) {}      // 4. after FixedUpdate: physics and its callbacks
    virtual void AfterRoutines(float /*dt*/) {}  // 7. agents and animation
    virtual void Render() {}                     // 9. skipped when headless
    virtual void GUI() {}                        // 10. pointer events to OnGUI
    virtual void EndFrame() {}
    virtual void SceneUnloading() {}  // before the objects of the old scene are destroyed
    virtual void SceneLoaded() {}     // after the new scene's objects are awake
    virtual void ObjectDestroyed(GameObject& /*obj*/) {}
};

struct RoutineTask {
    RoutineId id;
    Behaviour* owner = nullptr;
    Handle ownerHandle;
    Routine::Handle top;
    Routine::Handle leaf;  // the innermost routine, the one to resume
    double deadline = 0;   // game clock; ignored when nextFrame
    long long readyFrame = 0;
    bool nextFrame = false;
    bool done = false;
    bool running = false;
};

struct TimeState {
    double time = 0;          // game clock
    double unscaledTime = 0;  // real seconds since start, clamped per frame
    double fixedTime = 0;     // fixed clock
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long long frameCount = 0;
    bool inFixedStep = false;
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world behaviours act in: the most recently constructed one that is still alive.
    static World& Current();
    static World* CurrentOrNull();

    // One frame of the given real duration (seconds).
    void Frame(double realDeltaSeconds);

    // The clocks, read-only: the frame advances them; only the time scale is set from outside.
    const TimeState& time() const { return time_; }
    // A negative or non-finite scale would run clocks backwards; it counts as a pause.
    void SetTimeScale(float scale);

    // Objects, in creation order (destroyed ones leave at the end of the frame).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;

    // While a batch is open, new components wait; closing it runs Awake and OnEnable for all of
    // them, object by object in creation order (scene loading, cloning templates). Batches nest;
    // the guard closes its batch however the scope is left.
    class Batch {
    public:
        explicit Batch(World& world) : world_(world) { ++world_.batchDepth_; }
        ~Batch() { world_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& world_;
    };

    void Destroy(GameObject& obj, float delaySeconds = 0);
    void Destroy(Component& c);
    // Destroys everything now, with OnDisable/OnDestroy (tests, shutdown, scene loads).
    void DestroyAll(bool keepDontDestroyOnLoad);

    // Subsystems are called in the order they were added.
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystemIndex_[std::type_index(typeid(T))] = s.get();
        subsystems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        auto it = subsystemIndex_.find(std::type_index(typeid(T)));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    bool headless = true;
    // Headless, and nothing reads what only drawing needs (bone poses, hover highlights): the program's
    // headless runs and the benchmarks set it; a test that reads poses or tints leaves it off.
    bool skipDrawingOnlyWork = false;

    // Runs fn as the named hook of b; an exception is logged with the object and class, not raised.
    template <class F>
    void Invoke(Component& c, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportException(c, hook, e.what());
        } catch (...) {
            ReportException(c, hook, "unknown exception");
        }
    }
    void ReportException(Component& c, const char* hook, const char* what);

    // Routines.
    RoutineId StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(Behaviour& owner, RoutineId id);
    void StopRoutines(Behaviour& owner);
    size_t RoutineCount() const { return routines_.size(); }
    RoutineTask* currentTask() const { return currentTask_; }

    // Behaviours with OnGUI, for the pointer-event pass.
    const std::vector<Behaviour*>& guiBehaviours() const { return guiList_; }

    // Scene state, driven by SceneManager: the active scene and a load asked for this frame.
    const std::string& activeScene() const { return activeScene_; }
    bool hasPendingScene() const { return hasPendingScene_; }
    const std::string& pendingScene() const { return pendingScene_; }

protected:
    // What a scene load tells the subsystems around building the new scene.
    void NotifySceneUnloading();
    void NotifySceneLoaded();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class SceneManager;

    // Makes this world the current one for the scope, and puts back the one before (or keeps this
    // one when there was none) however the scope is left.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World& world_;
        World* previous_;
    };

    void EndBatch();
    // Runs fn on every subsystem in order; an exception is logged with the subsystem and hook, and
    // the others still run.
    template <class F>
    void EachSubsystem(const char* hook, F&& fn) {
        for (size_t i = 0; i < subsystems_.size(); ++i) {
            Subsystem& s = *subsystems_[i];
            try {
                fn(s);
            } catch (const std::exception& e) {
                ReportSubsystemException(s, hook, e.what());
            } catch (...) {
                ReportSubsystemException(s, hook, "unknown exception");
            }
        }
    }
    void ReportSubsystemException(const Subsystem& s, const char* hook, const char* what);

    GameObject& NewObject(std::string name, Transform* parent);
    void ComponentAdded(Component& c);
    void Activated(GameObject& obj);    // became active in hierarchy
    void Deactivated(GameObject& obj);  // became inactive in hierarchy
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void AwakeBehaviour(Behaviour& b);
    void RunStartPass();
    void RunHookList(std::vector<Behaviour*>& list, Hook hook);
    void ResumeRoutines();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void ForgetBehaviour(Behaviour& b);
    void CompactLists();
    void ResumeTask(RoutineTask& task);
    void CollectRoutines();
    void LoadPendingScene();

    TimeState time_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    TagIndex tags_;  // after the objects: gone before them
    uint64_t nextCreationIndex_ = 1;
    std::vector<Behaviour*> updateList_, fixedList_, lateList_, guiList_;
    std::vector<Behaviour*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    // Objects whose activity an activation change is handing to their hooks (nested changes on top).
    std::vector<GameObject*> activationChanges_;
    std::vector<Component*> componentDestroyQueue_;
    // Spare lists the queues above and the batch are swapped with while they are worked through, and
    // the objects one destruction takes down: their capacity stays, so destroying and cloning in a
    // steady frame allocates nothing.
    std::vector<GameObject*> destroying_;
    std::vector<Component*> componentsDestroying_;
    std::vector<GameObject*> subtree_;
    std::vector<Ref<Component>> batchRunning_;
    struct TimedDestroy {
        Ref<GameObject> obj;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> batchPending_;
    bool listsDirty_ = false;

    std::vector<std::unique_ptr<RoutineTask>> routines_;
    unsigned long long nextRoutineId_ = 1;
    RoutineTask* currentTask_ = nullptr;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemIndex_;
    World* previous_ = nullptr;
};
