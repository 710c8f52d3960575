#pragma once
#include <optional>
#include <string>

class World;

struct WindowLoopOptions {
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> screenshot;
    double screenshotAt = 1.0;
    int width = 1280, height = 720;
};

// Opens the window and runs the world until it is closed, a limit is reached, or the screenshot is
// written. Returns the exit code.
int RunWindowLoop(World& world, const WindowLoopOptions& options);
