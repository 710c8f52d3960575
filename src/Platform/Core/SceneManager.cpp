/*
 * Finds a scene's builder by name and swaps the running scene for what it builds. A load request
 * only leaves a name in the current world; the swap is a separate call that looks up the builder,
 * clears the world, runs the builder and then announces the new scene.
 */
#include "Platform/Core/SceneManager.h"

#include <map>

#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"

namespace {
struct Registry {
    std::map<std::string, SceneManager::Builder> builders;
    struct Entry {
        SceneManager::Finder knows;  // empty: the resolver itself decides
        SceneManager::Resolver resolve;
    };
    std::vector<Entry> resolvers;
};
Registry& registry() {
    static Registry r;
    return r;
}

// Registered builders win over resolvers, which are asked in the order they were added. The
// builder is returned as a copy, so it lives on if its name is unregistered while it runs.
std::optional<SceneManager::Builder> Resolve(const std::string& name, bool quiet) {
    Registry& r = registry();
    if (auto it = r.builders.find(name); it != r.builders.end()) return it->second;
    for (auto& e : r.resolvers) {
        if (e.knows && !e.knows(name)) continue;
        if (auto b = e.resolve(name)) return b;
        if (e.knows) return std::nullopt;  // it logged why
    }
    if (!quiet) Log::Error("Scene \"" + name + "\" cannot be loaded: no scene of that name exists");
    return std::nullopt;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    registry().builders[name] = std::move(builder);
}
void SceneManager::Unregister(const std::string& name) { registry().builders.erase(name); }
void SceneManager::AddResolver(Resolver resolver) {
    registry().resolvers.push_back({nullptr, std::move(resolver)});
}
void SceneManager::AddResolver(Finder knows, Resolver resolver) {
    registry().resolvers.push_back({std::move(knows), std::move(resolver)});
}
void SceneManager::ClearResolvers() { registry().resolvers.clear(); }

bool SceneManager::Exists(const std::string& name) {
    return registry().builders.count(name) > 0 || [&] {
        // A resolver without a finder has to be run in full here, and its builder is thrown away.
        for (auto& e : registry().resolvers)
            if (e.knows ? e.knows(name) : bool(e.resolve(name))) return true;
        return false;
    }();
}

void SceneManager::LoadScene(const std::string& name) {
    World& w = World::Current();
    // A second request before the load replaces the first.
    w.pendingScene_ = name;
    w.hasPendingScene_ = true;
}

Scene SceneManager::GetActiveScene() { return Scene{World::Current().activeScene()}; }

bool SceneManager::LoadNow(World& world, const std::string& name) {
    // Looked up before anything is torn down, so an unknown name leaves the running scene as it
    // was.
    auto builder = Resolve(name, false);
    if (!builder) return false;
    world.NotifySceneUnloading();
    world.DestroyAll(true);
    {
        World::Batch batch(world);
        world.activeScene_ = name;
        try {
            (*builder)();
        } catch (const std::exception& e) {
            // The old scene is already gone, so the load carries on with whatever was built before
            // the throw.
            Log::Error("Scene \"" + name + "\" failed while building: " + e.what());
        }
    }
    world.NotifySceneLoaded();
    Log::Info("Loaded scene " + name);
    return true;
}
