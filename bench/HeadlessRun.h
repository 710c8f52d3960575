#pragma once
// A headless benchmark's surroundings: the given assets, the console quiet and the store in memory;
// the assets, the template plans made from them, the store and the console put back after.
#include <filesystem>

class HeadlessRun {
public:
    explicit HeadlessRun(const std::filesystem::path& assets);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

private:
    std::filesystem::path previous_;
};
