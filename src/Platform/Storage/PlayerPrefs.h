#pragma once
// The game's persistent key -> 32-bit integer store. Reads come from an in-memory mirror;
// every write is committed to an SQLite file before it returns. The game never sees a
// failure: a broken file is moved aside at Open, a failed write is logged and kept in memory.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class PlayerPrefs {
public:
    // One string_view signature serves std::string, literals and views alike; separate
    // const std::string& overloads would make every literal call ambiguous.
    static int GetInt(std::string_view key);  // 0 when absent
    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();

    // Opens or creates the store file and loads it. An unreadable file is moved aside to
    // <file>.corrupt-<UTC time> and a fresh store is made in its place. Returns false only when
    // no file can be used at all; the store then lives in memory for this run.
    static bool Open(const std::filesystem::path& file);
    // Releases the file; the values stay readable, later writes stay in memory.
    static void Close();
    // An empty store without a file: the state before Open, for tests of other modules.
    static void UseMemory();

    // Every key and value, sorted by key (byte order).
    static std::vector<std::pair<std::string, int>> All();
    // The open store file; empty while the store lives in memory.
    static const std::filesystem::path& File();
};
