#pragma once
// SIGTERM and SIGINT ask the program to stop: the main loop finishes its frame and ends as if its
// time were up, so saves are closed and the log is complete. A second one while the first is still
// pending ends the process at once (a loop that no longer turns can still be stopped).
namespace StopSignals {

// Takes over both signals; installing twice changes nothing.
void Install();
// Gives both signals back to the handlers found by Install and forgets a pending stop.
void Uninstall();
// The signal that asked for a stop, 0 while none has.
int received();
// "SIGTERM", "SIGINT", else "a signal".
const char* Name(int signal);

}  // namespace StopSignals
