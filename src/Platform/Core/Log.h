#pragma once
// Log lines go to the console, to a rotating file in the data folder, and to an in-memory
// capture that tests and the inspector read (spdlog's ring buffer). Texts are written exactly as given.
#include <string>
#include <string_view>
#include <vector>

namespace Log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
    bool operator==(const Line&) const = default;
};

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(Level level, std::string_view text);

// Adds a rotating file sink (created with its folder if missing); a path already open is ignored.
bool OpenFile(const std::string& path);
void CloseFiles();
// Console output can be silenced (tests, --dump-* runs that print JSON on stdout).
void SetConsole(bool on);

// The capture keeps the last lines written (bounded) for tests and bug reports.
const std::vector<Line>& Captured();
void ClearCapture();
bool Contains(Level level, std::string_view text);

}  // namespace Log
