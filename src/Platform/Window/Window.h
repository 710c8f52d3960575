#pragma once
// The game's one window with its OpenGL 3.3 core context. It keeps Screen's size in drawable
// pixels, toggles fullscreen on F11 or Alt+Enter, and reports when it is minimised so the loop can
// stop the clock. Fullscreen is a borderless window covering its display, set by hand rather than
// asked of the window manager: without one (a bare X server) the request is ignored and the picture
// would be drawn at the display's size into the old window.
#include <functional>
#include <memory>
#include <optional>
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
        // Where the window goes (centred when absent or off every display) and whether it starts fullscreen.
        std::optional<int> x, y;
        bool fullscreen = false;
    };
    // The windowed place and size (kept while fullscreen, to go back to) and the fullscreen choice.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
        bool operator==(const Placement&) const = default;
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
    // Sees every event first (an overlay such as the inspector); returning true keeps it from the game.
    using EventFilter = std::function<bool(const SDL_Event& e)>;
    void SetEventFilter(EventFilter filter) { filter_ = std::move(filter); }
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    Placement placement() const;
    // Shows a window opened hidden.
    void Show();
    // Resizes the window (a replayed window size); ignored while fullscreen.
    void Resize(int width, int height);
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
    // The GL renderer's name, as the driver gives it.
    std::string renderer() const;

private:
    Window() = default;
    void RefreshSize();
    void KeepWindowedPlace();
    void Settle();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableW_ = 0, drawableH_ = 0;
    float pixelsPerPoint_ = 1;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    Placement windowed_;
    EventFilter filter_;
    // A window manager adds its frame after a move it was asked for and may shift the window by it;
    // the place asked for is asked again for a few frames until the window is there.
    std::optional<Placement> settling_;
    int settleFrames_ = 0;
};
