/*
 * Opens a file without blocking, checks its kind and size through the open descriptor, then reads
 * it in chunks into a string. Each failure returns no value and, if the caller passed a place for
 * it, a reason.
 */
#include "Platform/Core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::nullopt_t Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

std::string Errno(int error) {
    if (error == ENOENT) return "does not exist";
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

std::string TooLarge(size_t limit) {
    return "is larger than " + std::to_string(limit) + " bytes, too large to be read";
}

// Closes the descriptor on every return path; copying is deleted because two owners would close it
// twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string* why,
                                           size_t limit) {
    // O_NONBLOCK lets opening a FIFO return at once, so the kind check below can refuse it.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Fail(why, Errno(errno));
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer is about the very file being read even
    // if the name is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return Fail(why, Errno(errno));
    if (S_ISDIR(st.st_mode)) return Fail(why, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return Fail(why, "is not a regular file (a pipe, socket or device)");
    if (size_t(st.st_size) > limit) return Fail(why, TooLarge(limit));
    std::string text;
    text.reserve(size_t(st.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(why, Errno(errno));
        if (n == 0) break;
        // The file may have grown since its size was taken, so the limit is checked again before
        // each append.
        if (text.size() + size_t(n) > limit) return Fail(why, TooLarge(limit));
        text.append(buffer, size_t(n));
    }
    return text;
}
