#pragma once
// The user's base folders by the XDG rules, resolved in this one place for the data folder and the
// settings file: $XDG_DATA_HOME or $XDG_CONFIG_HOME when set and absolute (a relative one is invalid
// by the rules and ignored), else $HOME/.local/share or $HOME/.config.
#include <filesystem>
#include <functional>

// Returns the value of an environment variable, or null when unset. An empty function reads
// the process environment.
using EnvLookup = std::function<const char*(const char*)>;

namespace XdgPaths {

enum class Base { Data, Config };

// The game's folder ("outbreak-express") in the base folder; empty when neither variable is set.
std::filesystem::path GameFolder(Base base, const EnvLookup& env = {});

}  // namespace XdgPaths
