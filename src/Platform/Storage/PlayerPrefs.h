#pragma once
// The game's persistent key -> 32-bit integer store. Reads come from an in-memory mirror;
// every write is committed to an SQLite file before it returns. The game never sees a
// failure: a damaged file is moved aside at Open; a file that cannot be used (permissions, a lock
// held elsewhere) is left as it is while the values live in memory and every change retries.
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

    // Opens or creates the store file and loads it. A file SQLite finds damaged (not a database,
    // corrupt, or holding rows the game cannot have written) is moved aside to
    // <file>.corrupt-<UTC time> and a fresh store is made in its place. A file that cannot be used
    // stays untouched: Open returns false, the store lives in memory, and every change tries the
    // file again; once it can be read, its saved values win over this run's and the rest are added.
    static bool Open(const std::filesystem::path& file);
    // Releases the file; the values stay readable, later writes stay in memory.
    static void Close();
    // An empty store without a file: the state before Open, for tests of other modules.
    static void UseMemory();
    // True while changes are not reaching the file Open was given (the menu tells the player).
    static bool Unsaved();

    // Every key and value, sorted by key (byte order).
    static std::vector<std::pair<std::string, int>> All();
    // The open store file; empty while the store lives in memory.
    static const std::filesystem::path& File();
};
