#pragma once
// The game's one window with its OpenGL 3.3 core context. It keeps Screen's size in drawable
// pixels, toggles fullscreen on F11 or Alt+Enter, and reports when it is minimised so the loop can
// stop the clock.
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

class Window {
public:
    struct Options {
        std::string title = "Outbreak Express";
        int width = 1280;
        int height = 720;
        bool vsync = true;
        bool hidden = false;
    };
    // None, with the reason in error, when SDL or the GL context cannot start.
    static std::unique_ptr<Window> Open(const Options& options, std::string* error = nullptr);
    // The open window, or none (headless runs and tests).
    static Window* Current();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Window events (close, resize, minimise, fullscreen keys). True when the event was the window's own.
    bool HandleEvent(const SDL_Event& e);
    void ToggleFullscreen();
    bool minimised() const;
    bool closeRequested() const { return closeRequested_; }
    void Swap();

    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Window points to drawable pixels (2 on a typical high-DPI screen).
    float pixelsPerPoint() const { return pixelsPerPoint_; }

    // Writes the frame just drawn (the back buffer, before Swap) as PNG.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    void RefreshSize();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableW_ = 0, drawableH_ = 0;
    float pixelsPerPoint_ = 1;
    bool closeRequested_ = false;
};
