#pragma once
// The analytics layer, shaped after the analytics SDK's two calls. It never sends anything: a
// start appends one session event as a JSON line to <data folder>/analytics/events.jsonl, and the
// application key is neither written there nor logged.
#include <filesystem>
#include <string>

namespace Analytics {

// The event records the UTC time, the channel and the game's version.
void Start(const std::string& appKey, const std::string& channel);
// The layer's own log lines (off at start-up).
void SetLogging(bool enabled);
bool logging();

std::filesystem::path EventsFile();
const char* GameVersion();

}  // namespace Analytics
