/*
 * Records session starts in a local file and tells its callers nothing about the outcome, which
 * shows only in the log. Start checks the key, then the folder, then writes and tests the stream.
 * The logging switch governs just the success line; warnings are issued either way.
 */
#include "Platform/Analytics/Analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"

#ifndef OUTBREAK_VERSION
#error "OUTBREAK_VERSION comes from CMakeLists.txt"
#endif

namespace fs = std::filesystem;

namespace Analytics {
namespace {

bool& loggingOn() {
    static bool on = false;
    return on;
}

std::string UtcNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // gmtime_r breaks the time down in UTC, which is what the Z in the format promises.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace

const char* GameVersion() { return OUTBREAK_VERSION; }

fs::path EventsFile() {
    const fs::path& data = Application::dataPath();
    return data.empty() ? fs::path() : data / "analytics" / "events.jsonl";
}

void Start(const std::string& appKey, const std::string& channel) {
    if (appKey.empty()) {
        Log::Warning("Analytics: start without an application key; nothing is recorded");
        return;
    }
    fs::path file = EventsFile();
    if (file.empty()) {
        Log::Warning("Analytics: no data folder; the session is not recorded");
        return;
    }
    nlohmann::json event = {
        {"event", "session_start"}, {"time", UtcNow()}, {"channel", channel}, {"version", GameVersion()}};
    std::error_code ec;
    // The error code is not read: a folder that could not be made shows up as a failed stream
    // below.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    out << event.dump() << '\n';
    // Flushing before the test makes a failed write, such as on a full disk, visible to it.
    out.flush();
    if (!out) {
        Log::Warning("Analytics: cannot write " + file.string() + "; the session is not recorded");
        return;
    }
    if (loggingOn()) Log::Info("Analytics: session started on channel " + channel);
}

void SetLogging(bool enabled) { loggingOn() = enabled; }
bool logging() { return loggingOn(); }

}  // namespace Analytics
