#pragma once
// Reads an SQLite write-ahead log the way SQLite's recovery does, to tell a log that merely ends
// (an unfinished write, frames of an earlier round after a restart) from one whose committed changes
// SQLite will drop without a word because a frame before them fails its checksum.
#include <filesystem>
#include <optional>
#include <string>

namespace WriteAheadLog {

// What is wrong, in a few words, when committed changes in the log are lost; none when the log is
// sound, absent or empty.
std::optional<std::string> Damage(const std::filesystem::path& wal);

}  // namespace WriteAheadLog
