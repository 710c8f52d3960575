/*
 * Picks the data folder, creates it and proves it can be written to, stopping at the first step
 * that fails with one line of explanation. The override wins over the XDG lookup, and an empty
 * error in the result means success.
 */
#include "Platform/Storage/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

DataDirResult Failed(fs::path dir, std::string error) { return {std::move(dir), std::move(error)}; }

}  // namespace

DataDirResult ResolveDataDir(const std::optional<std::string>& overrideDir, const EnvLookup& env) {
    fs::path dir;
    if (overrideDir) {
        // An empty override is an error and does not fall back to the default folder.
        if (overrideDir->empty()) return Failed({}, "--data-dir needs a folder name");
        dir = *overrideDir;
    } else {
        dir = XdgPaths::GameFolder(XdgPaths::Base::Data, env);
        if (dir.empty())
            return Failed(
                {}, "cannot find a data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)");
    }

    std::error_code ec;
    // An absolute path stays right if the working directory changes later; if it cannot be formed,
    // the path is used as given.
    if (fs::path absolute = fs::absolute(dir, ec); !ec) dir = absolute.lexically_normal();
    // A folder that already exists is no error here.
    fs::create_directories(dir, ec);
    if (ec) return Failed(dir, "cannot create data folder " + dir.string() + ": " + ec.message());
    if (!fs::is_directory(dir, ec)) return Failed(dir, "data folder " + dir.string() + " is not a folder");

    // Permissions alone do not tell (read-only mounts, ACLs): try it.
    fs::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
    // The process id in the name keeps two running games from sharing a probe, and O_TRUNC accepts
    // one left behind.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failed(dir, "data folder " + dir.string() + " is not writable: " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return {dir, {}};
}
