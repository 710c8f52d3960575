#pragma once
// Scenes by name. Code can register scenes (tests, generated scenes); the data layer adds a
// resolver that finds scene files. A load asked during a frame happens at the end of that frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class World;

struct Scene {
    std::string name;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Returns a builder for the scene, or none (having logged why) when it cannot be loaded. It
    // must not touch the running scene: the old scene stays when no builder comes back.
    using Resolver = std::function<std::optional<Builder>(const std::string& name)>;

    static void Register(const std::string& name, Builder builder);
    static void Unregister(const std::string& name);
    static void AddResolver(Resolver resolver);
    // With a cheap, quiet test of whether the resolver knows the scene: Exists asks only that, and a
    // scene it knows but cannot build is not reported as unknown.
    using Finder = std::function<bool(const std::string& name)>;
    static void AddResolver(Finder knows, Resolver resolver);
    static void ClearResolvers();
    static bool Exists(const std::string& name);

    static void LoadScene(const std::string& name);
    static Scene GetActiveScene();

    // Replaces the running scene now (end of frame, or at start-up). False, with an error line,
    // when the scene is unknown or cannot be built; the running scene then stays.
    static bool LoadNow(World& world, const std::string& name);
};
