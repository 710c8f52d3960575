#include "Platform/Data/SceneFiles.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/World.h"
#include "Platform/Data/SceneData.h"

namespace fs = std::filesystem;

namespace SceneFiles {

namespace {

bool ValidName(const std::string& scene) { return Data::SafeRelativePath(scene, nullptr); }

std::shared_ptr<const Data::Plan> ParseFile(const std::string& scene, std::vector<std::string>& errors) {
    fs::path file = PathOf(scene);
    std::string display = Data::DisplayName(Application::assetsPath(), file), why;
    auto text = Data::ReadFile(file, &why);
    if (!text) {
        errors.push_back(display + ": " + why);
        return nullptr;
    }
    return Data::ParseScene(*text, display, errors);
}

bool Exists(const std::string& scene) {
    std::error_code ec;
    return !Application::assetsPath().empty() && ValidName(scene) && fs::is_regular_file(PathOf(scene), ec);
}

std::optional<SceneManager::Builder> Resolve(const std::string& scene) {
    std::vector<std::string> errors;
    auto plan = ParseFile(scene, errors);
    if (!plan) {
        for (const auto& e : errors) Log::Error(e);
        Log::Error("Scene \"" + scene + "\" cannot be loaded: its file has " + std::to_string(errors.size()) +
                   (errors.size() == 1 ? " problem" : " problems"));
        return std::nullopt;
    }
    return SceneManager::Builder([plan] {
        World& world = World::Current();
        Data::BuildPlan(*plan, nullptr, Data::TemplateStore::Of(world));
    });
}

[[maybe_unused]] const bool installed = [] {
    SceneManager::AddResolver(Exists, Resolve);
    return true;
}();

}  // namespace

fs::path PathOf(const std::string& scene) { return Application::assetsPath() / "Scenes" / (scene + ".json"); }

std::vector<std::string> BuildList(std::vector<std::string>* problems) {
    std::vector<std::string> scenes, local;
    std::vector<std::string>& out = problems ? *problems : local;
    fs::path file = Application::assetsPath() / "build.json";
    std::string display = Data::DisplayName(Application::assetsPath(), file), why;
    auto text = Data::ReadFile(file, &why);
    if (!text) {
        out.push_back(display + ": " + why);
    } else {
        try {
            auto j = Data::Json::parse(*text, nullptr, true, true);
            auto it = j.is_object() ? j.find("scenes") : j.end();
            if (!j.is_object() || it == j.end() || !it->is_array()) {
                out.push_back(display + ": /scenes: expected an array of scene names");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const auto& s = (*it)[i];
                    std::string where = display + ": /scenes/" + std::to_string(i) + ": ";
                    if (!s.is_string()) out.push_back(where + "expected a scene name, got " + Data::Got(s));
                    else if (!Exists(s.get<std::string>())) out.push_back(where + "no scene file " + PathOf(s.get<std::string>()).filename().string());
                    else scenes.push_back(s.get<std::string>());
                }
                if (it->empty()) out.push_back(display + ": /scenes: the list is empty; its first scene starts the game");
            }
        } catch (const std::exception& e) {
            out.push_back(display + ": " + e.what());
        }
    }
    if (!problems)
        for (const auto& p : local) Log::Error(p);
    return scenes;
}

std::optional<std::vector<GameObject*>> LoadText(std::string_view text, const std::string& file,
                                                 std::vector<std::string>& errors) {
    auto plan = Data::ParseScene(text, file, errors);
    if (!plan) return std::nullopt;
    World& world = World::Current();
    return Data::BuildPlan(*plan, nullptr, Data::TemplateStore::Of(world));
}

bool Check(const std::string& scene, std::vector<std::string>& errors) {
    return ParseFile(scene, errors) != nullptr;
}

}  // namespace SceneFiles
