#include "Platform/Core/Log.h"

#include <fcntl.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "Platform/Core/Printable.h"

namespace Log {
namespace {

constexpr size_t kCaptureLimit = 20000;

struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::vector<std::pair<std::string, std::shared_ptr<spdlog::sinks::sink>>> files;
    // The capture is a logger of its own: it keeps the text as given, the others an escaped copy.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> ring;
    std::shared_ptr<spdlog::logger> capture;
    // The ring's lines as Lines, made again only after a write (references handed out stay valid
    // until then).
    std::vector<Line> captured;
    bool stale = false;
    bool consoleOn = true;

    State() {
        ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kCaptureLimit);
        capture = std::make_shared<spdlog::logger>("capture", ring);
        capture->set_level(spdlog::level::info);
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("outbreak", console);
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::info);
        // Every line reaches the file as it is written: the last lines before a kill or a crash are the
        // ones that tell what happened.
        logger->flush_on(spdlog::level::info);
    }
};

State& state() {
    static State s;
    return s;
}

Level FromSpd(spdlog::level::level_enum level) {
    if (level >= spdlog::level::err) return Level::Error;
    if (level == spdlog::level::warn) return Level::Warning;
    return Level::Info;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// A FIFO nobody reads would hold up the start at its open; a folder or a socket takes no lines.
std::string Unwritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISFIFO(st.st_mode)) return "it is not a regular file";
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "it is a FIFO that nobody reads";
    ::close(fd);
    return {};
}

}  // namespace

void Write(Level level, std::string_view text) {
    State& s = state();
    s.capture->log(ToSpd(level), "{}", text);
    s.stale = true;
    // The capture keeps the text as given; what reaches a terminal or a file cannot carry control codes.
    if (NeedsEscaping(text))
        s.logger->log(ToSpd(level), "{}", Printable(text));
    else
        s.logger->log(ToSpd(level), "{}", text);
}

void Info(std::string_view text) { Write(Level::Info, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

bool OpenFile(const std::string& path) {
    State& s = state();
    if (std::string why = Unwritable(path); !why.empty()) {
        s.logger->error("cannot open log file {}: {}", Printable(path), why);
        return false;
    }
    try {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        for (auto& f : s.files)
            if (f.first == path) return true;
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 4 * 1024 * 1024, 3);
        s.files.emplace_back(path, sink);
        s.logger->sinks().push_back(sink);
        return true;
    } catch (const std::exception& e) {
        s.logger->error("cannot open log file {}: {}", path, e.what());
        return false;
    }
}

void CloseFiles() {
    State& s = state();
    for (auto& f : s.files) std::erase(s.logger->sinks(), f.second);
    s.files.clear();
}

void SetConsole(bool on) {
    State& s = state();
    if (on == s.consoleOn) return;
    s.consoleOn = on;
    auto& sinks = s.logger->sinks();
    if (on)
        sinks.insert(sinks.begin(), s.console);
    else
        std::erase(sinks, s.console);
}

const std::vector<Line>& Captured() {
    State& s = state();
    if (!s.stale) return s.captured;
    s.captured.clear();
    for (const auto& m : s.ring->last_raw())
        s.captured.push_back({FromSpd(m.level), std::string(m.payload.data(), m.payload.size())});
    s.stale = false;
    return s.captured;
}

void ClearCapture() {
    State& s = state();
    s.ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kCaptureLimit);
    s.capture->sinks() = {s.ring};
    s.captured.clear();
    s.stale = false;
}

bool Contains(Level level, std::string_view text) {
    for (const Line& l : Captured())
        if (l.level == level && l.text == text) return true;
    return false;
}

}  // namespace Log
