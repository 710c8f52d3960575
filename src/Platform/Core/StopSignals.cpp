#include "Platform/Core/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace StopSignals {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

volatile std::sig_atomic_t pending = 0;
bool installed = false;
struct sigaction previous[2];

void OnSignal(int signal) {
    if (pending == 0) {
        pending = signal;
        return;
    }
    // Only async-signal-safe calls from here: back to the default action, then deliver it again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace

void Install() {
    if (installed) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write interrupted by the signal goes on; the loop looks at the flag
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous[i]);
    installed = true;
}

void Uninstall() {
    if (!installed) return;
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
    installed = false;
    pending = 0;
}

int received() { return pending; }

const char* Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace StopSignals
