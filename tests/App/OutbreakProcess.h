#pragma once
// The real program as a child process the test can signal: its own temporary folder for the data,
// the log file and what it prints, removed when the test ends.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Core/PlainUser.h"
#include "Platform/Core/ScratchDir.h"

extern char** environ;

class OutbreakProcess {
public:
    explicit OutbreakProcess(const std::string& name) : root_(NewScratchDir(name)) {}
    ~OutbreakProcess() {
        if (pid_ > 0 && !exit_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    OutbreakProcess(const OutbreakProcess&) = delete;
    OutbreakProcess& operator=(const OutbreakProcess&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path data() const { return root_ / "data"; }
    std::filesystem::path logFile() const { return root_ / "outbreak.log"; }

    struct Launch {
        std::filesystem::path dataDir;         // empty: data() of this folder
        std::vector<std::string> environment;  // "NAME=value" added to the test's own
        bool plainUser = false;                // file permissions apply even when the tests run as root
    };

    // Starts the program with --data-dir and --log-file in this folder and the given arguments.
    bool Start(const std::vector<std::string>& args) { return Start(args, Launch()); }
    bool Start(const std::vector<std::string>& args, Launch launch) {
        if (launch.dataDir.empty()) launch.dataDir = data();
        std::vector<std::string> all = {OUTBREAK_BINARY, "--data-dir", launch.dataDir.string(), "--log-file",
                                        logFile().string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment(launch.environment);
        for (char** e = environ; *e; ++e) environment.push_back(*e);
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (root_ / "stdout").string(), err = (root_ / "stderr").string();
        // Everything the child does before exec is async-signal-safe: the test may have threads.
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            if (launch.plainUser) PlainUser::ForChild();
            ::execve(OUTBREAK_BINARY, argv.data(), envp.data());
            ::_exit(127);
        }
        return true;
    }

    void Signal(int signal) const { ::kill(pid_, signal); }
    pid_t pid() const { return pid_; }

    // Waits for the program to end, at most `limit` (then it is killed and none is returned). The
    // exit code, or 128 + the signal that ended it.
    std::optional<int> Wait(std::chrono::seconds limit) {
        if (exit_) return exit_;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exit_;
    }

    // Polls the log file until it holds text, at most `limit`.
    bool WaitForLog(const std::string& text, std::chrono::seconds limit) const {
        return WaitFor([&] { return Read(logFile()).find(text) != std::string::npos; }, limit);
    }

    // Polls until condition holds while the program runs, at most `limit`.
    template <class Condition>
    bool WaitFor(Condition condition, std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            if (Ended()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Whether the program has ended, without collecting it.
    bool Ended() const {
        siginfo_t info{};
        return ::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    }

    std::string out() const { return Read(root_ / "stdout"); }
    std::string err() const { return Read(root_ / "stderr"); }
    std::string log() const { return Read(logFile()); }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path root_;
    pid_t pid_ = -1;
    std::optional<int> exit_;
};

// Every row of a store file, in the form --dump-prefs prints them.
inline nlohmann::json StoredPrefs(const std::filesystem::path& file) {
    nlohmann::json out = nlohmann::json::object();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}
