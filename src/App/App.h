#pragma once
#include <string>
#include <vector>

// The whole program: command line, data folder, log, saves, then a windowed or headless run.
// Returns the process exit code (0 fine, 1 could not run, 2 bad command line).
int RunApp(const std::vector<std::string>& args);
