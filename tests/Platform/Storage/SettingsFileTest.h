#pragma once
// A settings file of the test's own: a fresh temporary folder as XDG_CONFIG_HOME in an environment the
// test owns (`vars`, read through Env()), so no test reads the machine's settings or another test's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Storage/XdgPaths.h"

class SettingsFileTest : public testing::Test {
protected:
    // `tag` names the temporary folder, to tell whose a left-over one was.
    explicit SettingsFileTest(const std::string& tag) {
        root = NewScratchDir(tag);
        std::filesystem::create_directories(root / "outbreak-express");
        vars["XDG_CONFIG_HOME"] = root.string();
        Log::ClearCapture();
    }
    ~SettingsFileTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path File() const { return root / "outbreak-express" / "settings.json"; }
    void WriteFile(const std::string& text) const { std::ofstream(File()) << text; }
    void RemoveFile() const {
        std::error_code ec;
        std::filesystem::remove(File(), ec);
    }
    EnvLookup Env() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const Log::Line& l : Log::Captured())
            if (l.level == Log::Level::Warning) out.push_back(l.text);
        return out;
    }

    std::filesystem::path root;
    std::map<std::string, std::string> vars;
};
