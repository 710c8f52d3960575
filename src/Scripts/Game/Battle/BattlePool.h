#pragma once
// Reusable copies of templates, one pool per template, so that bullets, bursts and effects that appear
// many times a second are switched off and on instead of being made and destroyed. The table belongs to
// the process and survives scene loads; the campaign stages empty it just before they load another scene.
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class BattlePool {
public:
    static constexpr int DefaultPoolSize = 3;

    class Pool : public std::enable_shared_from_this<Pool> {
    public:
        Pool(GameObject& prefab, int initialQty);

        // The most recently handed-back copy that still exists, else a new copy named "<prefab> (<n>)".
        GameObject* Spawn();
        void Despawn(GameObject& obj);

        GameObject* prefab() const { return _prefab.get(); }
        int nextId() const { return _nextId; }
        size_t inactiveCount() const { return _inactive.size(); }
        size_t capacity() const { return _inactive.capacity(); }

    private:
        int _nextId = 1;
        std::vector<Ref<GameObject>> _inactive;  // a stack: the back is the top
        Ref<GameObject> _prefab;
    };

    // Put on every copy a pool makes; it is what marks an object as pooled. It keeps its pool alive, so a
    // copy handed back after Clear goes back to its own (forgotten) pool, never into a new one.
    class PoolMember : public Behaviour {
    public:
        static constexpr const char* TypeName = "BattlePool.PoolMember";
        std::shared_ptr<Pool> MyPool;
        bool inPool = false;  // pushed and not yet taken again: a second hand-back is ignored
    };

    // Makes the template's pool (with that capacity) unless it has one; instantiates nothing.
    static void Init(GameObject* prefab, int qty);
    // Leaves at least qty inactive copies under parent, reusing handed-back ones first.
    static void Preload(GameObject* prefab, int qty, Transform* parent);
    // An active copy, keeping the parent and placement it had when handed back; none without a template.
    static GameObject* Spawn(GameObject* prefab);
    // Back to its pool, or destroyed with a log line when no pool made it.
    static void Despawn(GameObject& obj);
    // Forgets every pool; destroys and deactivates nothing.
    static void Clear();

    // The template's pool, or none.
    static Pool* Find(const GameObject* prefab);

private:
    static inline std::unique_ptr<std::unordered_map<Handle, std::shared_ptr<Pool>>> _pools;
};
