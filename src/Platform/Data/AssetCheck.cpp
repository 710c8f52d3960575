/*
 * Walks the Scenes, Resources and Prefabs folders and gathers problem lines into one list.
 * JsonFiles supplies the files in sorted order, a scene or template check looks at each, and
 * CheckSceneLoads then searches the raw JSON for bindings to scenes that do not exist. The assets
 * path is shared through Application, so CheckAssets points it at the given folder before any
 * check and puts the earlier path back at the end.
 */
#include "Platform/Data/AssetCheck.h"

#include <algorithm>
#include <set>

#include "Platform/Core/Application.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Data/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

struct JsonFile {
    std::string key;  // assets-relative, without ".json"
    fs::path path;
};

// Every file named *.json below folder, sorted, by the names they are listed under (links are not
// followed for the name). What is not a regular file is a problem of its own.
std::vector<JsonFile> JsonFiles(const fs::path& assets, const std::string& folder,
                                std::vector<std::string>& problems) {
    std::vector<JsonFile> out;
    std::error_code ec;
    fs::path dir = assets / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        if (it->path().extension() != ".json") continue;
        const std::string display = Data::DisplayName(assets, it->path());
        if (it->is_directory(ec)) {
            problems.push_back(display + ": is a folder, not a file");
            // Without this the walk would descend into the folder and list the files inside it as
            // well.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) {
            problems.push_back(display + (fs::exists(it->path(), ec) ? ": is not a regular file"
                                                                     : ": is a link that leads nowhere"));
            continue;
        }
        // The key keeps its folder and uses forward slashes: Scenes/Menu/Main.json under assets
        // gives "Scenes/Menu/Main".
        fs::path rel = it->path().lexically_relative(assets);
        out.push_back({rel.replace_extension().generic_string(), it->path()});
    }
    // Directory iteration has no guaranteed order, so sorting by key keeps the report stable
    // between runs.
    std::sort(out.begin(), out.end(), [](const JsonFile& a, const JsonFile& b) { return a.key < b.key; });
    return out;
}

// Every SceneLoader.Load binding names a scene that exists (a file, or one the program builds).
void CheckSceneLoads(const Data::Json& j, const std::string& pointer, const std::string& display,
                     std::vector<std::string>& problems) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            CheckSceneLoads(j[i], pointer + "/" + std::to_string(i), display, problems);
        return;
    }
    if (!j.is_object()) return;
    auto component = j.find("component"), method = j.find("method"), argument = j.find("argument");
    // The is_string test must precede get<std::string>(), which throws on other JSON types. A
    // matching object is still searched below for nested bindings.
    if (component != j.end() && *component == SceneLoader::TypeName && method != j.end() &&
        *method == "Load" && argument != j.end() && argument->is_string() &&
        !SceneManager::Exists(argument->get<std::string>()))
        problems.push_back(display + ": " + pointer + "/argument: no scene named \"" +
                           argument->get<std::string>() + "\"");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The key "a/b~c" becomes "a~1b~0c". Stepping on by two passes the inserted pair, whose
        // own "~" would otherwise be escaped again.
        std::string key = it.key();
        // JSON pointer escapes
        for (size_t at = 0; (at = key.find_first_of("~/", at)) != std::string::npos; at += 2)
            key.replace(at, 1, key[at] == '~' ? "~0" : "~1");
        CheckSceneLoads(it.value(), pointer + "/" + key, display, problems);
    }
}

void CheckSceneLoads(const JsonFile& file, const fs::path& assets, std::vector<std::string>& problems) {
    std::optional<fs::path> real = Data::ConfinedPath(file.path, assets);
    std::optional<std::string> text = real ? Data::ReadFile(*real, nullptr) : std::nullopt;
    if (!text) return;  // the file's own check reports it
    // Parses with exceptions off and comments allowed; malformed text comes back as a discarded
    // value and is skipped.
    Data::Json j = Data::Json::parse(*text, nullptr, false, true);
    if (!j.is_discarded()) CheckSceneLoads(j, "", Data::DisplayName(assets, file.path), problems);
}

}  // namespace

AssetReport CheckAssets(const fs::path& assets) {
    AssetReport report;
    fs::path previous = Application::assetsPath();
    Application::SetAssetsPath(assets);
    Data::ForgetTemplatePlans();
    std::vector<std::string> all;
    SceneFiles::BuildList(&all);
    for (const JsonFile& scene : JsonFiles(assets, "Scenes", all)) {
        ++report.scenes;
        // Check takes the name without the folder, so "Scenes/Menu/Main" is passed as "Menu/Main".
        SceneFiles::Check(scene.key.substr(std::string("Scenes/").size()), all);
        CheckSceneLoads(scene, assets, all);
    }
    for (const char* folder : {"Resources", "Prefabs"})
        for (const JsonFile& file : JsonFiles(assets, folder, all)) {
            ++report.templates;
            // The walk has just found this file, so a missing result is put down to its path
            // leading outside the folder.
            Data::TemplateResult r = Data::LoadTemplatePlan(file.key);
            if (r.missing)
                all.push_back(Data::DisplayName(assets, file.path) +
                              ": leads out of the assets folder; refused");
            if (!r.plan && r.errors) all.insert(all.end(), r.errors->begin(), r.errors->end());
            CheckSceneLoads(file, assets, all);
        }
    // Insertion fails for a line already seen, so the first occurrence stays in place and later
    // repeats are dropped.
    std::set<std::string> seen;
    for (auto& p : all)
        if (seen.insert(p).second) report.problems.push_back(std::move(p));
    // Template keys are relative to the assets folder, so plans loaded here are dropped before the
    // path changes back.
    Data::ForgetTemplatePlans();
    Application::SetAssetsPath(previous);
    return report;
}
