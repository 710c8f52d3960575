#pragma once
// Loads every scene and template of an assets folder as the game would, without building any,
// and lists every problem ("file: /json/pointer: what is wrong").
#include <filesystem>
#include <string>
#include <vector>

struct AssetReport {
    int scenes = 0;
    int templates = 0;
    std::vector<std::string> problems;  // in file order, each once
};

AssetReport CheckAssets(const std::filesystem::path& assets);
