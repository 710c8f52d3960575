#pragma once
// Runs the real program on the real "main" scene in a fresh data folder, the way a player starts
// the game, and reads what it prints (--dump-scene, --dump-prefs) and logs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Core/ScratchDir.h"

class MenuRun : public testing::Test {
protected:
    void SetUp() override { root_ = NewScratchDir("menu"); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    struct Output {
        int code = -1;
        nlohmann::json scene;  // null unless --dump-scene
        nlohmann::json prefs;  // null unless --dump-prefs
        std::string log;       // what went to stderr
    };

    // A script of clicks by object path, one every 0.3 s from 0.3 s on.
    std::string Script(const std::vector<std::string>& clicks) {
        nlohmann::json steps = nlohmann::json::array();
        for (size_t i = 0; i < clicks.size(); ++i)
            steps.push_back({{"at", 0.3 * double(i + 1)}, {"click", clicks[i]}});
        const auto file = root_ / ("script" + std::to_string(scripts_++) + ".json");
        std::ofstream(file) << nlohmann::json{{"steps", steps}}.dump();
        return file.string();
    }

    // environment: assignments put before the command ("A=1 B=2"), empty for none.
    Output Run(const std::string& args, const std::string& environment = "") {
        const auto err = root_ / "stderr.txt";
        const std::string cmd = environment + " " + std::string(OUTBREAK_BINARY) + " --data-dir " +
                                (root_ / "data").string() + " " + args + " 2>" + err.string();
        Output out;
        std::string text;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
            const int status = pclose(p);
            out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::stringstream log;
        log << std::ifstream(err).rdbuf();
        out.log = log.str();
        // The scene dump comes first, then the preferences: two documents one after the other.
        size_t at = 0;
        while (at < text.size()) {
            const size_t open = text.find('{', at);
            if (open == std::string::npos) break;
            size_t depth = 0, end = open;
            bool inString = false;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (inString) {
                    if (c == '\\')
                        ++end;
                    else if (c == '"')
                        inString = false;
                } else if (c == '"')
                    inString = true;
                else if (c == '{')
                    ++depth;
                else if (c == '}' && --depth == 0)
                    break;
            }
            nlohmann::json doc = nlohmann::json::parse(text.substr(open, end + 1 - open), nullptr, false);
            if (doc.contains("objects"))
                out.scene = doc;
            else
                out.prefs = doc;
            at = end + 1;
        }
        return out;
    }

    // The dumped object at path, or null.
    static const nlohmann::json* Find(const nlohmann::json& scene, const std::string& path) {
        if (!scene.contains("objects")) return nullptr;
        for (const auto& o : scene["objects"])
            if (o.value("path", "") == path) return &o;
        return nullptr;
    }
    static bool Shown(const nlohmann::json& scene, const std::string& path) {
        const nlohmann::json* o = Find(scene, path);
        return o && o->value("active", false);
    }
    static std::string TextOf(const nlohmann::json& scene, const std::string& path) {
        const nlohmann::json* o = Find(scene, path);
        return o ? o->value("text", "") : "<missing " + path + ">";
    }

    std::filesystem::path root_;
    int scripts_ = 0;
};
