/*
 * Claims a data folder by opening its lock file, trying for a write lock without waiting, and then
 * recording the process id in the file. The descriptor passes to the returned InstanceLock, whose
 * destructor closes it and so gives up the lock. When the lock is refused, the id in the file is
 * read back to name the holder.
 */
#include "Platform/Storage/InstanceLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "Platform/Core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "outbreak.lock";

// Zero start and length cover the file from its first byte to whatever end it has, so even an
// empty file can be locked. F_OFD_SETLK also requires l_pid to be 0, which the empty braces
// ensure.
struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

long ReadHolder(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    // Parsing stops at the newline: "4711\n" gives 4711. An empty file leaves 0, the unknown
    // holder.
    if (n > 0) std::from_chars(text, text + n, pid);
    return pid > 0 ? pid : 0;
}

}  // namespace

InstanceLock::Result InstanceLock::Acquire(const fs::path& folder) {
    Result r;
    const fs::path file = folder / kFileName;
    // No O_TRUNC here: the lock is not yet held, and truncating would erase the holder's id.
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        r.error =
            fmt::format("cannot open {} to claim the data folder: {}", file.string(), std::strerror(errno));
        return r;
    }
    // An open-file-description lock: it belongs to this descriptor, not to the whole process.
    struct flock lock = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int why = errno;
        if (why == EACCES || why == EAGAIN) {
            r.holder = ReadHolder(fd);
            ::close(fd);
            r.error =
                r.holder
                    ? fmt::format("the data folder {} is in use by another running game (process {})",
                                  folder.string(), r.holder)
                    : fmt::format("the data folder {} is in use by another running game", folder.string());
            return r;
        }
        // A file system without locks (some network mounts): the game runs, unguarded.
        Log::Warning(fmt::format("cannot lock {} ({}); nothing stops a second game on this data folder",
                                 file.string(), std::strerror(why)));
    }
    // A refused start has already returned, so it never overwrites the holder's id. A failed write
    // costs only the id in a later message; the lock stands.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size()))
        Log::Warning(fmt::format("cannot write the process id into {}", file.string()));
    // The constructor is private, so std::make_unique could not call it.
    r.lock.reset(new InstanceLock(fd));
    return r;
}

InstanceLock::~InstanceLock() { ::close(fd_); }
