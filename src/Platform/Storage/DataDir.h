#pragma once
// Where the game keeps its preferences and logs: --data-dir DIR, else
// $XDG_DATA_HOME/outbreak-express, else $HOME/.local/share/outbreak-express.
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Storage/XdgPaths.h"

struct DataDirResult {
    std::filesystem::path path;
    std::string error;  // one line for the player; empty when the folder is ready
};

// Creates the folder if missing and checks that a file can be created in it.
DataDirResult ResolveDataDir(const std::optional<std::string>& overrideDir, const EnvLookup& env = {});
