#pragma once
// An assets folder for the adverts' menu tests: the stand-in "main" of tests/fixtures/ads with the
// game's own ad templates beside it, in a fresh temporary folder removed at the end.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Platform/Core/ScratchDir.h"

struct AdMenuAssets {
    std::filesystem::path root;
    std::filesystem::path assets;
    std::filesystem::path data;

    explicit AdMenuAssets(const char* name) {
        namespace fs = std::filesystem;
        root = NewScratchDir(name);
        assets = root / "assets";
        data = root / "data";
        const fs::path fixture = fs::path(OUTBREAK_TEST_FIXTURES) / "ads";
        const fs::path game = fs::path(OUTBREAK_TEST_FIXTURES).parent_path().parent_path() / "assets";
        fs::create_directories(assets / "Prefabs");
        fs::copy(fixture, assets, fs::copy_options::recursive);
        fs::copy(game / "Prefabs" / "Ads", assets / "Prefabs" / "Ads", fs::copy_options::recursive);
    }
    ~AdMenuAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    AdMenuAssets(const AdMenuAssets&) = delete;
    AdMenuAssets& operator=(const AdMenuAssets&) = delete;

    std::string script() const { return (assets / "click-reward.json").string(); }
};
