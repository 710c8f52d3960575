#pragma once
// A command run through the shell to its end: its exit status (-1 when it did not exit) and what it
// printed on its standard output.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ShellRun {
    int code = -1;
    std::string out;
};

inline ShellRun RunShell(const std::string& command) {
    ShellRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The program with these arguments, its errors dropped; `environment` is put before it ("A=1 B=2").
inline ShellRun RunOutbreak(const std::string& args, const std::string& environment = "") {
    return RunShell(environment + " " + std::string(OUTBREAK_BINARY) + " " + args + " 2>/dev/null");
}
