#pragma once
// The player's settings file, $XDG_CONFIG_HOME/outbreak-express/settings.json (else
// ~/.config/outbreak-express/settings.json), and the environment variables OUTBREAK_<KEY IN CAPITALS>
// that override its keys. Each part of the game reads its own keys from it and ignores the others.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Storage/XdgPaths.h"  // EnvLookup

class Settings {
public:
    // One key: its name, what a valid value looks like (for the warning), and how its text is applied
    // (false: the text is not a valid value, and the key keeps what it had).
    struct Key {
        std::string name;
        std::string expected;
        std::function<bool(std::string_view)> apply;
    };

    // The file's values of the keys, then the environment's. A missing file is an info line; a
    // malformed one gives one warning and is skipped; each bad value gives a warning naming its key
    // and is ignored.
    static void Read(const std::vector<Key>& keys, const EnvLookup& env = {});
    // Where Read looks; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::filesystem::path FilePath(const EnvLookup& env = {});
    // "render_scale" → "OUTBREAK_RENDER_SCALE".
    static std::string EnvName(std::string_view key);

    // Value readers for the keys' apply functions: none for text of another form.
    static std::optional<double> Number(std::string_view text);  // finite, surrounding spaces allowed
    static std::optional<bool> Bool(std::string_view text);      // true/false, yes/no, on/off, 1/0
    static std::string Lower(std::string_view text);
    static std::string_view Trim(std::string_view text);
};
