#include "Platform/Core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>

namespace Log {
namespace {

constexpr size_t kCaptureLimit = 20000;

struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::vector<std::pair<std::string, std::shared_ptr<spdlog::sinks::sink>>> files;
    std::vector<Line> captured;
    // Texts of dropped or cleared lines: later lines reuse their buffers instead of allocating.
    std::vector<std::string> spare;
    bool consoleOn = true;

    State() {
        captured.reserve(kCaptureLimit);
        spare.reserve(kCaptureLimit);
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("outbreak", console);
        logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::warn);
    }
};

State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Info: return spdlog::level::info;
        case Level::Warning: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

void Recycle(State& s, size_t count) {
    for (size_t i = 0; i < count; ++i) s.spare.push_back(std::move(s.captured[i].text));
    s.captured.erase(s.captured.begin(), s.captured.begin() + ptrdiff_t(count));
}

std::string TakeSpare(State& s, std::string_view text) {
    if (s.spare.empty()) return std::string(text);
    std::string out = std::move(s.spare.back());
    s.spare.pop_back();
    out.assign(text);
    return out;
}

}  // namespace

void Write(Level level, std::string_view text) {
    State& s = state();
    if (s.captured.size() >= kCaptureLimit) Recycle(s, kCaptureLimit / 2);
    s.captured.push_back({level, TakeSpare(s, text)});
    s.logger->log(ToSpd(level), "{}", text);
}

void Info(std::string_view text) { Write(Level::Info, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }

bool OpenFile(const std::string& path) {
    State& s = state();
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
    if (on) sinks.insert(sinks.begin(), s.console);
    else std::erase(sinks, s.console);
}

const std::vector<Line>& Captured() { return state().captured; }
void ClearCapture() {
    State& s = state();
    Recycle(s, s.captured.size());
}

bool Contains(Level level, std::string_view text) {
    for (const Line& l : state().captured)
        if (l.level == level && l.text == text) return true;
    return false;
}

}  // namespace Log
