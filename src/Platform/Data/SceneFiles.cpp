/*
 * Turns scene names into parsed plans and hands SceneManager the builders that put those plans
 * into the current world. A name is first checked and mapped to a path; the file is then confined
 * to the assets folder, read and parsed, with each step adding its problems to one error list. A
 * builder exists only after a parse has succeeded, so a broken file fails before the world is
 * touched. The build list is read separately, and BuildList and FirstScene treat its missing
 * scenes differently. The assets path is asked for anew on each call, so nothing here caches a
 * file or a folder.
 */
#include "Platform/Data/SceneFiles.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/World.h"
#include "Platform/Data/SceneData.h"

namespace fs = std::filesystem;

namespace SceneFiles {

namespace {

// Has to pass before a name is used to look for a file: PathOf joins whatever it is given and
// checks nothing itself.
bool ValidName(const std::string& scene) { return Data::SafeRelativePath(scene, nullptr); }

// A file of the assets folder, read from where it really is; a link out of the folder is refused.
std::optional<std::string> ReadConfined(const fs::path& file, const std::string& display,
                                        std::vector<std::string>& errors) {
    // The path that passed the check is the one read below; reading file instead would follow its
    // links a second time, after the check.
    std::optional<fs::path> real = Data::ConfinedPath(file, Application::assetsPath());
    if (!real) {
        errors.push_back(display + ": leads out of the assets folder; refused");
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> text = Data::ReadFile(*real, &why);
    if (!text) errors.push_back(display + ": " + why);
    return text;
}

// Null means failure, with the reasons added to errors; entries already in errors are kept. The
// plan is shared because a builder may hold it long after this call returns.
std::shared_ptr<const Data::Plan> ParseFile(const std::string& scene, std::vector<std::string>& errors) {
    fs::path file = PathOf(scene);
    std::string display = Data::DisplayName(Application::assetsPath(), file);
    auto text = ReadConfined(file, display, errors);
    if (!text) return nullptr;
    return Data::ParseScene(*text, display, errors);
}

// Anything by the scene's file name counts: a folder, a FIFO or an unreadable file there is refused by
// the load with a line naming it, not passed over as a scene that does not exist.
bool Exists(const std::string& scene) {
    // symlink_status looks at the link itself, so a dangling link still counts as existing and the
    // load can report it. With ec, a file system error gives false instead of an exception.
    std::error_code ec;
    return !Application::assetsPath().empty() && ValidName(scene) &&
           fs::exists(fs::symlink_status(PathOf(scene), ec));
}

// The names assets/build.json lists, in order, whether or not their files exist; none when the list
// itself cannot be read.
std::optional<std::vector<std::string>> ReadBuildList(std::vector<std::string>& out) {
    fs::path file = Application::assetsPath() / "build.json";
    std::string display = Data::DisplayName(Application::assetsPath(), file);
    auto text = ReadConfined(file, display, out);
    if (!text) return std::nullopt;
    try {
        // The last two arguments make bad JSON throw, which the catch below turns into a problem
        // line, and let the list contain comments.
        auto j = Data::Json::parse(*text, nullptr, true, true);
        auto it = j.is_object() ? j.find("scenes") : j.end();
        // The order of these tests matters: it may be dereferenced only once j is known to be an
        // object that has the key.
        if (!j.is_object() || it == j.end() || !it->is_array()) {
            out.push_back(display + ": /scenes: expected an array of scene names");
            return std::nullopt;
        }
        std::vector<std::string> listed;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& s = (*it)[i];
            std::string where = display + ": /scenes/" + std::to_string(i) + ": ";
            if (!s.is_string()) {
                out.push_back(where + "expected a scene name, got " + Data::Got(s));
                continue;
            }
            // A missing scene is reported but still listed, so that FirstScene can tell that the
            // first scene is the one missing.
            if (!Exists(s.get<std::string>()))
                out.push_back(where + "no scene file " + PathOf(s.get<std::string>()).filename().string());
            listed.push_back(s.get<std::string>());
        }
        if (it->empty())
            out.push_back(display + ": /scenes: the list is empty; its first scene starts the game");
        return listed;
    } catch (const std::exception& e) {
        out.push_back(display + ": " + e.what());
        return std::nullopt;
    }
}

// The file is read and parsed here, while the returned builder only builds. Changes made to the
// file between the two are not seen.
std::optional<SceneManager::Builder> Resolve(const std::string& scene) {
    std::vector<std::string> errors;
    auto plan = ParseFile(scene, errors);
    if (!plan) {
        for (const auto& e : errors) Log::Error(e);
        Log::Error("Scene \"" + scene + "\" cannot be loaded: its file has " + std::to_string(errors.size()) +
                   (errors.size() == 1 ? " problem" : " problems"));
        return std::nullopt;
    }
    // The plan is captured by value, which keeps it alive as long as the builder. The world is
    // looked up when the builder runs, as the current one may have changed since Resolve.
    return SceneManager::Builder([plan] {
        World& world = World::Current();
        Data::BuildPlan(*plan, nullptr, Data::TemplateStore::Of(world));
    });
}

// Its initializer runs during static initialization and registers this source of scenes, so no
// start-up code has to call it. The value only gives the lambda something to initialize.
[[maybe_unused]] const bool installed = [] {
    SceneManager::AddResolver(Exists, Resolve);
    return true;
}();

}  // namespace

fs::path PathOf(const std::string& scene) { return Application::assetsPath() / "Scenes" / (scene + ".json"); }

std::vector<std::string> BuildList(std::vector<std::string>* problems) {
    std::vector<std::string> local;
    std::vector<std::string>& out = problems ? *problems : local;
    std::vector<std::string> scenes = ReadBuildList(out).value_or(std::vector<std::string>());
    // With ["Menu", "Train"] listed and no Menu file, this leaves ["Train"], whereas FirstScene
    // fails for the same list.
    std::erase_if(scenes, [](const std::string& scene) { return !Exists(scene); });
    if (!problems)
        for (const auto& p : local) Log::Error(p);
    return scenes;
}

// Succeeds even when later entries have problems; those are dropped here, since only the first
// scene matters for starting.
std::optional<std::string> FirstScene(std::string* why) {
    std::vector<std::string> problems;
    std::optional<std::vector<std::string>> listed = ReadBuildList(problems);
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // ReadBuildList adds problems in the order it meets them, so the front one is the earliest
    // cause.
    if (!listed || listed->empty())
        return fail(problems.empty() ? "the build list names no scene" : problems.front());
    if (!SceneManager::Exists(listed->front()))
        return fail("the build list's first scene \"" + listed->front() + "\" has no file (" +
                    PathOf(listed->front()).filename().string() + ")");
    return listed->front();
}

// The text need not come from a file: the file argument serves only as the name shown in errors,
// and no path is checked. Nothing is built unless the whole text parses.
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
