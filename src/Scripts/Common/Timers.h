#pragma once
// Short, cancellable delays in unscaled time, keyed by their callback: adding a timer for a callback
// that already has one re-arms it. The service lives on a hidden "[Timers]" object that survives
// scene loads; its TimersEngine drives it once per frame.
#include <any>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Scripts/Common/Delegate.h"

class World;

// A callback with one argument of any type; equal when it names the same method of the same object.
using TimerCallback = Delegate<const std::any&>;

// One timer record.
class AnymousT {
public:
    float Interval = 0;
    // Firings left; 0 or less means unlimited and never changes.
    int Repeat = 0;
    TimerCallback Callback;
    std::any Param;
    float Elapsed = 0;
    bool Deleted = false;

    void Set(float interval, int repeat, TimerCallback callback, std::any param);
};

class TimersEngine : public Behaviour {
public:
    void Update() override;
};

class Timers {
public:
    // The service of the current world, created on first use. A service left over from a world that
    // is gone (or not current) is dropped and a fresh one is made.
    static Timers& Inst();
    // The current world's service if it exists; never creates one (for teardown paths).
    static Timers* Existing();

    // While a callback runs: the firing timer's Repeat after this firing's countdown.
    static inline int Repeat = 0;
    // The game clock at the start of the current update.
    static inline float Time = 0;

    void Add(float interval, int repeat, const TimerCallback& callback, std::any callbackParam);
    void Add(float interval, int repeat, const TimerCallback& callback) {
        Add(interval, repeat, callback, {});
    }
    // One firing at the next update that finds at least 0.001 s elapsed.
    void CallLater(const TimerCallback& callback, std::any callbackParam = {}) {
        Add(0.001f, 1, callback, std::move(callbackParam));
    }
    // A firing on practically every update until removed.
    void AddUpdate(const TimerCallback& callback, std::any callbackParam = {}) {
        Add(0.001f, 0, callback, std::move(callbackParam));
    }
    bool Exists(const TimerCallback& callback) const;
    void Remove(const TimerCallback& callback);
    void Update();

    // Starts a routine on the host object, so that it survives scene loads.
    RoutineId StartRoutine(Routine routine);

    // The record of an active or pending timer, for tests and debugging; null when there is none.
    const AnymousT* Record(const TimerCallback& callback) const;
    GameObject* host() const { return _host.get(); }
    size_t ActiveCount() const { return _items.size(); }
    size_t PendingCount() const { return _toAdd.size(); }
    size_t PoolSize() const { return _pool.size(); }

    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;
    ~Timers();

private:
    Timers();
    AnymousT* GetFromPool();
    void ReturnToPool(AnymousT* t);
    bool Current() const;

    // Deliberately never freed at exit: the object table it would consult is gone by then.
    static inline Timers* _inst = nullptr;

    std::unordered_map<TimerCallback, AnymousT*> _items;
    std::unordered_map<TimerCallback, AnymousT*> _toAdd;
    std::vector<AnymousT*> _toRemove;
    std::vector<AnymousT*> _pool;
    std::vector<std::unique_ptr<AnymousT>> _records;  // owns every record, pooled or in use
    float _lastTime = 0;
    Ref<TimersEngine> _engine;
    Ref<GameObject> _host;
    World* _world = nullptr;

    friend class TimersEngine;
};
