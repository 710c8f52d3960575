#pragma once
// A new empty folder of the test's own under the system's temporary one: "outbreak-<tag>-<process>-
// <random>", since tests of several processes run at once. The test removes it when it is done.
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

inline std::filesystem::path NewScratchDir(const std::string& tag) {
    std::random_device random;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("outbreak-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir;
}
