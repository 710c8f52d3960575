#include "Platform/Data/AssetCheck.h"

#include <algorithm>
#include <set>

#include "Platform/Core/Application.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"

namespace fs = std::filesystem;

namespace {

// Assets-relative paths without ".json" of every file below folder, sorted.
std::vector<std::string> JsonFiles(const fs::path& assets, const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path dir = assets / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), assets, ec);
        out.push_back(rel.replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

AssetReport CheckAssets(const fs::path& assets) {
    AssetReport report;
    fs::path previous = Application::assetsPath();
    Application::SetAssetsPath(assets);
    Data::ForgetTemplatePlans();
    std::vector<std::string> all;
    SceneFiles::BuildList(&all);
    for (const std::string& scene : JsonFiles(assets, "Scenes")) {
        ++report.scenes;
        SceneFiles::Check(scene.substr(std::string("Scenes/").size()), all);
    }
    for (const char* folder : {"Resources", "Prefabs"})
        for (const std::string& key : JsonFiles(assets, folder)) {
            ++report.templates;
            Data::TemplateResult r = Data::LoadTemplatePlan(key);
            if (!r.plan && r.errors) all.insert(all.end(), r.errors->begin(), r.errors->end());
        }
    std::set<std::string> seen;
    for (auto& p : all)
        if (seen.insert(p).second) report.problems.push_back(std::move(p));
    Data::ForgetTemplatePlans();
    Application::SetAssetsPath(previous);
    return report;
}
