#pragma once
// Reads a whole file that a player or a designer names (a script, the settings, a scene). Only a
// regular file is read, and opening never waits: a FIFO would hold up the start until someone wrote
// into it, and a folder or a device has no text to give.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The file's bytes; none with a reason ("is a folder, not a file", "cannot be read (Permission
// denied)"...) that reads after the file's name.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string* why,
                                           size_t limit = size_t(256) << 20);
