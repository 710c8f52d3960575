#pragma once
// One running game per data folder: two games on one folder would overwrite each other's progress.
// The first holds an advisory lock on <folder>/outbreak.lock for as long as it runs; the file also
// holds its process id, for the message the next one gives. A lock dies with its process, so a
// file left behind by a crash keeps nobody out.
#include <filesystem>
#include <memory>
#include <string>

class InstanceLock {
public:
    struct Result {
        std::unique_ptr<InstanceLock> lock;  // none when refused
        long holder = 0;                     // the process holding the folder, 0 when unknown
        std::string error;                   // one line; empty when the folder is ours
    };

    // The lock is on the open file, so a second Acquire in the same process is refused too.
    static Result Acquire(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};
