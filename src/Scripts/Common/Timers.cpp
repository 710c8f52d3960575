/*
 * Runs delayed and repeating callbacks from one walk per frame. Add parks a new record in _toAdd;
 * Update, called by the host's TimersEngine, advances the records in _items and fires those that
 * are due, then purges the finished ones and merges _toAdd last. A timer added between updates is
 * therefore merged by the next update and starts to count in the one after. A callback is a key in
 * at most one of the two maps, and records go back to _pool for reuse.
 */
#include "Scripts/Common/Timers.h"

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"

namespace {
// A due timer keeps at most this much overshoot towards its next firing; more is dropped.
constexpr float kMaxCarry = 0.03f;
}  // namespace

// Leaves Elapsed and Deleted alone: Add resets them when it re-arms an active record, GetFromPool
// when it reuses one.
void AnymousT::Set(float interval, int repeat, TimerCallback callback, std::any param) {
    Interval = interval;
    Repeat = repeat;
    Callback = std::move(callback);
    Param = std::move(param);
}

void TimersEngine::Update() {
    Timers* timers = Timers::_inst;
    // Only the engine made by the live service may drive it; a second host would otherwise advance
    // every timer twice a frame.
    if (!timers || timers->_engine.get() != this) {
        // The host of a replaced service: it has nothing left to drive.
        Destroy(gameObject());
        return;
    }
    timers->Update();
}

Timers::Timers() {
    World& world = World::Current();
    _world = &world;
    GameObject& host = GameObject::Create("[Timers]");
    host.hidden = true;
    host.SetActive(true);
    DontDestroyOnLoad(host);
    _host = Ref<GameObject>(&host);
    _engine = Ref<TimersEngine>(&host.AddComponent<TimersEngine>());
    _pool.reserve(100);
    // Starts the clock at now, so that the first delta does not include the time before the
    // service existed.
    _lastTime = ::Time::time();
}

Timers::~Timers() {
    // The destroy goes to the world the host was made in, which need not be the current one by
    // now.
    if (GameObject* host = _host.get()) _world->Destroy(*host);
}

// When either half fails, Inst deletes this service along with its timers and builds a new one.
bool Timers::Current() const { return _host && _world == World::CurrentOrNull(); }

Timers& Timers::Inst() {
    if (!_inst || !_inst->Current()) {
        delete _inst;
        _inst = nullptr;
        _inst = new Timers();
    }
    return *_inst;
}

Timers* Timers::Existing() { return _inst && _inst->Current() ? _inst : nullptr; }

void Timers::Add(float interval, int repeat, const TimerCallback& callback, std::any callbackParam) {
    if (callback.empty()) {
        Log::Warning(fmt::format("timer callback is null, {},{}", interval, repeat));
        return;
    }
    if (auto it = _items.find(callback); it != _items.end()) {
        AnymousT* t = it->second;
        t->Set(interval, repeat, callback, std::move(callbackParam));
        // Clearing Deleted also revives a timer that was removed, or is on its last firing, but is
        // not yet purged.
        t->Elapsed = 0;
        t->Deleted = false;
        return;
    }
    if (auto it = _toAdd.find(callback); it != _toAdd.end()) {
        it->second->Set(interval, repeat, callback, std::move(callbackParam));
        return;
    }
    AnymousT* t = GetFromPool();
    t->Set(interval, repeat, callback, std::move(callbackParam));
    _toAdd.emplace(callback, t);
}

void Timers::Remove(const TimerCallback& callback) {
    if (auto it = _toAdd.find(callback); it != _toAdd.end()) {
        AnymousT* t = it->second;
        _toAdd.erase(it);
        ReturnToPool(t);
    }
    // Only marked, since Update may be walking _items; the next walk queues it for the purge.
    // Erasing from _toAdd above is fine because the walk never visits that map.
    if (auto it = _items.find(callback); it != _items.end()) it->second->Deleted = true;
}

bool Timers::Exists(const TimerCallback& callback) const {
    if (_toAdd.contains(callback)) return true;
    auto it = _items.find(callback);
    return it != _items.end() && !it->second->Deleted;
}

const AnymousT* Timers::Record(const TimerCallback& callback) const {
    if (auto it = _toAdd.find(callback); it != _toAdd.end()) return it->second;
    auto it = _items.find(callback);
    return it == _items.end() ? nullptr : it->second;
}

void Timers::Update() {
    Time = ::Time::time();
    float delta = Time - _lastTime;
    const float scale = ::Time::timeScale();
    // At scale 2, a game-clock step of 0.04 s counts as 0.02 s. The test avoids a division by
    // zero.
    if (scale != 0) delta /= scale;  // game-clock seconds back to real seconds
    _lastTime = Time;

    if (!_items.empty()) {
        // Callbacks may Add, Remove and ask Exists: additions wait in _toAdd and purges in _toRemove,
        // so _items keeps its shape during this walk.
        for (auto& [key, t] : _items) {
            if (t->Deleted) {
                _toRemove.push_back(t);
                continue;
            }
            t->Elapsed += delta;
            if (t->Elapsed < t->Interval) continue;
            const float remainder = t->Elapsed - t->Interval;
            // With Interval 1, reaching 1.02 carries 0.02 over, so the next firing is due 0.98 s
            // later; reaching 1.05 restarts from 0. A timer fires at most once per update, however
            // long the frame was.
            t->Elapsed = remainder >= 0 && remainder <= kMaxCarry ? remainder : 0;
            // The first test keeps 0 and negative counts from being decremented. The last firing
            // is marked Deleted before its call, so that an Add made inside the callback can undo
            // the mark.
            if (t->Repeat >= 1 && --t->Repeat == 0) {
                t->Deleted = true;
                _toRemove.push_back(t);
            }
            Repeat = t->Repeat;
            if (t->Callback.empty()) continue;
            if (!t->Callback) {
                // The target object is gone; there is nobody left to call.
                t->Deleted = true;
                continue;
            }
            try {
                t->Callback(t->Param);
            } catch (const std::exception& e) {
                // A callback that throws is not called again unless it is added anew, and the walk
                // goes on with the other timers.
                t->Deleted = true;
                Log::Error(fmt::format("timer callback failed, {},{}", t->Interval, t->Repeat));
                Log::Error(e.what());
            } catch (...) {
                t->Deleted = true;
                Log::Error(fmt::format("timer callback failed, {},{}", t->Interval, t->Repeat));
                Log::Error("unknown exception");
            }
        }
    }

    if (!_toRemove.empty()) {
        for (AnymousT* t : _toRemove) {
            // A record re-armed after it was queued, such as a one-shot that adds itself again
            // while firing, has Deleted cleared and stays.
            if (!t->Deleted || t->Callback.empty()) continue;
            _items.erase(t->Callback);
            ReturnToPool(t);
        }
        _toRemove.clear();
    }

    if (!_toAdd.empty()) {
        // The keys cannot collide: Add uses _toAdd only for callbacks that _items lacks, and
        // _items grows nowhere else.
        for (auto& [key, t] : _toAdd) _items.emplace(key, t);
        _toAdd.clear();
    }
}

RoutineId Timers::StartRoutine(Routine routine) { return _engine->StartRoutine(std::move(routine)); }

AnymousT* Timers::GetFromPool() {
    if (_pool.empty()) {
        _records.push_back(std::make_unique<AnymousT>());
        return _records.back().get();
    }
    AnymousT* t = _pool.back();
    _pool.pop_back();
    t->Deleted = false;
    t->Elapsed = 0;
    return t;
}

void Timers::ReturnToPool(AnymousT* t) {
    t->Callback = nullptr;
    _pool.push_back(t);
}
