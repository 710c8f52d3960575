/*
 * Turns the world's objects and the saved preferences into JSON; Replay hashes both dumps, so a
 * change to what is written here changes its digests.
 */
#include "App/SceneDump.h"

#include "Platform/Core/World.h"
#include "Platform/Storage/PlayerPrefs.h"

nlohmann::json DumpScene(const World& world) {
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& o : world.objects()) {
        if (o->hidden) continue;
        nlohmann::json entry;
        entry["path"] = o->transform().Path();
        entry["active"] = o->activeInHierarchy();
        entry["tag"] = o->tag();
        nlohmann::json comps = nlohmann::json::array();
        std::string text;
        for (const auto& c : o->components()) {
            comps.push_back(c->type().name);
            // The first component with a non-empty text supplies the object's text; later ones are
            // not asked.
            if (text.empty()) text = c->dumpText();
        }
        entry["components"] = comps;
        if (!text.empty()) entry["text"] = text;
        objects.push_back(entry);
    }
    return {{"scene", world.activeScene()}, {"objects", objects}};
}

nlohmann::json DumpPrefs() {
    // Starts as an object so that an empty store gives {} and not null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : PlayerPrefs::All()) prefs[key] = value;
    return prefs;
}
