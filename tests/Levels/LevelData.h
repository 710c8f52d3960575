#pragma once
// Reading the level files as plain JSON: what the day manager, the spawner and the bot look up in
// them is checked against the files themselves, without building a world.
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace LevelData {

inline nlohmann::json Read(const std::string& assetsRelative) {
    std::ifstream in(std::string(OUTBREAK_SOURCE_ASSETS) + "/" + assetsRelative);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, true, true);  // comments allowed
}

// The object at "/A/B/C" among the scene's root objects (or a template's root when it is alone).
inline const nlohmann::json* Find(const nlohmann::json& roots, const std::string& path) {
    const nlohmann::json* list = &roots;
    const nlohmann::json* found = nullptr;
    std::stringstream parts(path.substr(path[0] == '/' ? 1 : 0));
    std::string name;
    while (std::getline(parts, name, '/')) {
        found = nullptr;
        if (!list || !list->is_array()) return nullptr;
        for (const auto& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        list = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return found;
}

inline const nlohmann::json* Comp(const nlohmann::json& obj, const std::string& type, int nth = 0) {
    if (!obj.contains("components")) return nullptr;
    for (const auto& c : obj["components"])
        if (c.value("type", "") == type && nth-- == 0) return &c;
    return nullptr;
}

// Every object of the tree, depth first, with its world offset (translation only; the level files
// turn obstacles by whole quarter turns at most, which the callers account for).
struct Placed {
    const nlohmann::json* obj;
    double x, y, z;
    double yaw;
};

inline void Walk(const nlohmann::json& list, double x, double y, double z, double yaw,
                 std::vector<Placed>& out) {
    for (const auto& o : list) {
        double px = x, py = y, pz = z, pyaw = yaw;
        if (o.contains("position")) {
            px += o["position"][0].get<double>();
            py += o["position"][1].get<double>();
            pz += o["position"][2].get<double>();
        }
        if (o.contains("rotation")) pyaw += o["rotation"][1].get<double>();
        out.push_back({&o, px, py, pz, pyaw});
        if (o.contains("children")) Walk(o["children"], px, py, pz, pyaw, out);
    }
}

inline std::vector<Placed> All(const nlohmann::json& roots) {
    std::vector<Placed> out;
    Walk(roots, 0, 0, 0, 0, out);
    return out;
}

}  // namespace LevelData
