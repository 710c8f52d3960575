#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class Replay;
class Window;
class World;

struct WindowLoopOptions {
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> screenshot;
    double screenshotAt = 1.0;
    // --window-size; otherwise the size kept from the last run, else 1280x720.
    std::optional<int> width, height;
    // Where the window's place, size and fullscreen choice are kept between runs; none: not kept.
    std::filesystem::path placementFile;
};

// Opens the game's window, hidden until the loop runs, where the last run left it. None, with the
// reason in error, when there is no display or GL context.
std::unique_ptr<Window> OpenGameWindow(const WindowLoopOptions& options, std::string* error);

// Runs the world in the window until it is closed, a limit is reached, or the screenshot is written;
// then keeps the window's placement. Returns the exit code.
int RunWindowLoop(World& world, Window& window, const WindowLoopOptions& options, Replay& replay);
