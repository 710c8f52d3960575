#pragma once
// Things loaded by path at run time, from the assets folder's Resources/ (letter case as given):
// templates (Resources/<path>.json) and, through ResourceLoader, other kinds such as sound clips.
// A path that is absolute, holds "..", or leads out of the assets folder (symlinks included) is
// refused with an error line and gives none. Files the build generates (the sounds) sit in a second
// folder, Application::generatedAssetsPath(), searched after the assets folder.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Data/Reflect.h"

// Specialise for a kind of resource loaded from a file:
//   template <> struct ResourceLoader<AudioClip> {
//       static std::vector<std::string> extensions() { return {".wav", ".ogg"}; }
//       static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
//   };
template <class T>
struct ResourceLoader;

class Resources {
public:
    // A template's root (GameObject), a component on a template's root, or a ResourceLoader kind.
    // Null when missing; loaded things are kept (templates per world, others for the program).
    template <class T>
    static T* Load(const std::string& path) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(path);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* g = LoadTemplate(path);
            return g ? g->GetComponent<T>() : nullptr;
        } else {
            auto key = std::make_pair(std::type_index(typeid(T)), path);
            if (auto it = cache().find(key); it != cache().end()) return static_cast<T*>(it->second.get());
            auto file = Locate(path, ResourceLoader<T>::extensions());
            if (!file) return nullptr;
            std::unique_ptr<T> loaded = ResourceLoader<T>::Load(*file);
            if (!loaded) return nullptr;
            T* raw = loaded.get();
            cache()[key] =
                std::shared_ptr<void>(loaded.release(), [](void* p) { delete static_cast<T*>(p); });
            return raw;
        }
    }

    // The template at Resources/<path>.json, built in the current world; null when missing
    // (a file with problems logs them).
    static GameObject* LoadTemplate(const std::string& path);

    // The file Resources/<path><ext> for the first extension that exists, confined to the assets folder.
    static std::optional<std::filesystem::path> Locate(const std::string& path,
                                                       const std::vector<std::string>& extensions);

    // Drops every kept resource that is not a template (tests, low memory).
    static void UnloadUnused() { cache().clear(); }

private:
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& cache();
};
