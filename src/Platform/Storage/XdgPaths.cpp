/*
 * Builds the path from environment strings alone: nothing here creates the folder or checks that
 * it exists.
 */
#include "Platform/Storage/XdgPaths.h"

#include <cstdlib>
#include <string_view>

namespace fs = std::filesystem;

namespace XdgPaths {

fs::path GameFolder(Base base, const EnvLookup& env) {
    auto get = [&env](const char* name) -> std::string_view {
        const char* value = env ? env(name) : std::getenv(name);
        // An unset variable reads as an empty one, so both fall through to the next choice and
        // finally to the empty path.
        return value ? value : "";
    };
    constexpr const char* kFolder = "outbreak-express";
    const bool data = base == Base::Data;
    if (std::string_view xdg = get(data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
        !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kFolder;
    if (std::string_view home = get("HOME"); !home.empty())
        return data ? fs::path(home) / ".local" / "share" / kFolder : fs::path(home) / ".config" / kFolder;
    return {};
}

}  // namespace XdgPaths
