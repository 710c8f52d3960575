#pragma once
// File permissions as a player meets them, also when the tests run as root: root reads and writes
// any file only through two capabilities, which PlainUser takes away from the calling thread for
// its lifetime (and PlainUser::ForChild from a forked child before it runs the program).
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

class PlainUser {
public:
    PlainUser() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PlainUser() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    PlainUser(const PlainUser&) = delete;
    PlainUser& operator=(const PlainUser&) = delete;

    // Whether a file of mode 000 is now out of reach.
    bool ok() const { return dropped_ || ::geteuid() != 0; }

    // In a forked child before exec: the program it runs cannot regain the two capabilities.
    static void ForChild() {
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    }

private:
    static unsigned Bit(int cap) { return 1u << cap; }
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};
