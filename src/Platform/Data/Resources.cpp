/*
 * Turns a path into a file under a Resources folder, or into a template's root object in the
 * current world. LoadTemplate first tries the plan noted for the path; otherwise it checks the
 * path, locates the file, has it parsed, notes the plan and asks the world's TemplateStore for the
 * root.
 */
#include "Platform/Data/Resources.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Data/SceneData.h"

namespace fs = std::filesystem;

namespace {

bool Refuse(const std::string& path, const std::string& why) {
    Log::Error("Resources.Load(\"" + path + "\") refused: " + why);
    return false;
}

bool Allowed(const std::string& path) {
    std::string why;
    if (!Data::SafeRelativePath(path, &why)) return Refuse(path, why);
    return true;
}

}  // namespace

// The type is part of the key, so one path loaded as two kinds gives two entries.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Resources::cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
    return c;
}

std::optional<fs::path> Resources::Locate(const std::string& path,
                                          const std::vector<std::string>& extensions) {
    if (!Allowed(path)) return std::nullopt;
    // The assets folder first, so a file put there replaces a generated one of the same path.
    for (const fs::path* assets : {&Application::assetsPath(), &Application::generatedAssetsPath()}) {
        if (assets->empty()) continue;
        std::error_code ec;
        for (const std::string& ext : extensions) {
            fs::path file = *assets / "Resources" / (path + ext);
            // symlink_status does not follow links, so a link whose target is missing still
            // reaches the confinement check.
            if (!fs::exists(fs::symlink_status(file, ec))) continue;
            std::optional<fs::path> real = Data::ConfinedPath(file, *assets);
            if (!real) {
                Refuse(path, "it leads out of the assets folder");
                return std::nullopt;
            }
            // A directory of that name is passed over and the search goes on, whereas a path that
            // leads out ends it.
            if (fs::is_regular_file(*real, ec)) return real;
        }
    }
    return std::nullopt;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    World* world = World::CurrentOrNull();
    // A template spawned again and again (markers, bullets) is found without building a path.
    if (world)
        if (std::shared_ptr<const Data::Plan> plan = Data::NotedResourcePlan(path))
            return Data::TemplateStore::Of(*world).Root(plan);
    if (!Allowed(path)) return nullptr;
    // A template file that exists but leads out of the folder is refused, not just missing.
    if (!Locate(path, {".json"})) return nullptr;
    std::string file = (Application::assetsPath() / "Resources" / (path + ".json")).string();
    std::optional<Data::FileStamp> stamp = Data::FileStamp::Of(file.c_str());
    Data::TemplateResult r = Data::LoadTemplatePlan("Resources/" + path);
    if (!r.plan) {
        if (r.errors)
            for (const auto& e : *r.errors) Log::Error(e);
        return nullptr;
    }
    if (stamp) Data::NoteResourcePlan(path, std::move(file), *stamp, r.plan);
    // Without a world the template is still parsed and its errors are logged, but there is nowhere
    // to build the root.
    if (!world) return nullptr;
    return Data::TemplateStore::Of(*world).Root(r.plan);
}
