/*
 * Opens an SDL window with its GL context, follows its size and moves it between a windowed place
 * and fullscreen. Open builds everything in order and registers the window for Current only once
 * all of it has succeeded. Swap ends each frame: it presents the picture, reads the drawable size
 * again and lets Settle repeat a pending move. That pending place is set by Open or on leaving
 * fullscreen, and placement() reports it in preference to where the window is at the moment. SDL
 * events come in through HandleEvent, which offers them to the filter before acting on them.
 */
#include "Platform/Window/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Screen.h"
#include "Platform/Window/DriverAllocations.h"

namespace {
Window* g_window = nullptr;

void Fail(std::string* error, const std::string& what) {
    // SDL keeps one error text per thread, so this has to run before another SDL call can replace
    // it.
    if (error) *error = what + ": " + SDL_GetError();
}

// Whether a window's top left corner at x, y lies on some display.
bool OnSomeDisplay(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        SDL_Point p{x, y};
        // The right and bottom edges are outside: on a lone 1920 by 1080 display at 0, 0, x = 1919
        // is accepted and x = 1920 is not.
        if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&p, &b)) return true;
    }
    return false;
}
}  // namespace

Window* Window::Current() { return g_window; }

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
    DriverAllocations driver;
    // Asks SDL not to have the X11 compositor bypassed for this window. It is read when the window
    // is made, so it must be set before then.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Fail(error, "cannot start SDL video");
        return nullptr;
    }
    // The GL attributes apply to windows and contexts created after them, so they all come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer: the 3D pass draws into a target of its own with one (GpuScene), and a window
    // without one lets llvmpipe lay that picture over it on its fast path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // From here on an early return destroys w, and its destructor frees whatever exists so far and
    // quits the subsystems started above.
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // A place counts only when both coordinates are given and lie on a display; otherwise the
    // window stays centred.
    if (options.x && options.y && OnSomeDisplay(*options.x, *options.y)) {
        x = *options.x;
        y = *options.y;
    }
    w->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!w->window_) {
        Fail(error, "cannot open a window");
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Fail(error, "cannot create an OpenGL 3.3 core context");
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    w->RefreshSize();
    w->KeepWindowedPlace();
    if (x != SDL_WINDOWPOS_CENTERED) {
        // The requested place replaces the one just read from the window, which may not be there
        // yet. Settle then works towards it, and a fullscreen start below still knows where to
        // return.
        w->settling_ = Placement{x, y, options.width, options.height, false};
        w->windowed_ = *w->settling_;
    }
    if (options.fullscreen) w->SetFullscreen(true);
    g_window = w.get();
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() {
    // A window that failed halfway through Open was never registered, so it must not clear another
    // one's entry.
    if (g_window == this) g_window = nullptr;
    // The context goes before the window it was made for, and the subsystems go last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void Window::RefreshSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;  // minimised windows report nothing useful
    drawableW_ = pw;
    drawableH_ = ph;
    // A drawable 2560 wide in a window of 1280 points gives 2. Early returns above leave the last
    // good size in place.
    pixelsPerPoint_ = ww > 0 ? float(pw) / float(ww) : 1.0f;
    Screen::SetSize(pw, ph);
    Screen::SetDpiScale(pixelsPerPoint_);
}

bool Window::HandleEvent(const SDL_Event& e) {
    if (filter_ && filter_(e)) return true;
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            Application::Quit();
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                RefreshSize();
            return true;
        case SDL_KEYDOWN: {
            bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                            (e.key.keysym.mod & KMOD_ALT);
            // Key repeats are ignored, or holding the key down would flip the mode again and
            // again.
            if ((e.key.keysym.sym == SDLK_F11 || altEnter) && !e.key.repeat) {
                ToggleFullscreen();
                return altEnter;  // F11 stays visible to the game as a key
            }
            return false;
        }
        default:
            return false;
    }
}

void Window::ToggleFullscreen() { SetFullscreen(!fullscreen_); }

void Window::KeepWindowedPlace() {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) {
        // While a move is still settling, the reported position may be a passing one; windowed_
        // already holds the requested place and is kept.
        if (!settling_) KeepWindowedPlace();
        settling_.reset();
        // These values stand if the display's bounds cannot be read: the windowed size at 0, 0.
        SDL_Rect b{0, 0, windowed_.width, windowed_.height};
        int display = SDL_GetWindowDisplayIndex(window_);
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &b);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, b.x, b.y);
        SDL_SetWindowSize(window_, b.w, b.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        // The restored border may shift the window, so Settle gets the same place to ask for
        // again, with a fresh count of tries.
        settling_ = windowed_;
        settleFrames_ = 0;
    }
    fullscreen_ = on;
    Screen::SetFullScreen(on);
    RefreshSize();
}

void Window::Settle() {
    constexpr int kSettleFrames = 30;
    if (!settling_ || fullscreen_) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    // The count rises only while the window is elsewhere. Calls 1 to 30 ask again and the 31st
    // gives up, so a window manager that insists on its own place wins after about half a second
    // at 60 frames per second.
    if ((x == settling_->x && y == settling_->y) || ++settleFrames_ > kSettleFrames) {
        settling_.reset();
        return;
    }
    SDL_SetWindowPosition(window_, settling_->x, settling_->y);
}

Window::Placement Window::placement() const {
    // In fullscreen the stored windowed place is returned, not the display-sized one. While
    // settling, the position is the requested one but the size is read live.
    Placement p = windowed_;
    if (settling_) {
        p.x = settling_->x;
        p.y = settling_->y;
        SDL_GetWindowSize(window_, &p.width, &p.height);
    } else if (!fullscreen_) {
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        SDL_GetWindowSize(window_, &p.width, &p.height);
    }
    p.fullscreen = fullscreen_;
    return p;
}

std::string Window::renderer() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when it fails, for instance with no current context, and a
    // std::string cannot be built from that.
    return name ? name : "unknown";
}

void Window::Show() { SDL_ShowWindow(window_); }

void Window::Resize(int width, int height) {
    if (fullscreen_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    RefreshSize();
}

bool Window::minimised() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED; }

// The drawable is read again at each frame: a window manager may settle a size after the event that
// asked for it, and a picture drawn at a stale size is cropped.
void Window::Swap() {
    SDL_GL_SwapWindow(window_);
    RefreshSize();
    Settle();
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) const {
    const int w = drawableW_, h = drawableH_;
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    // Rows are packed without padding, to match the w * 4 stride the copy below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order
    // glReadPixels delivers.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Fail(error, "cannot make the screenshot image");
        return false;
    }
    // GL rows run bottom to top; PNG rows top to bottom.
    for (int y = 0; y < h; ++y) {
        // The surface's rows may be padded, so the target steps by pitch and the source by w * 4.
        // With h = 720, image row 0 comes from GL row 719.
        auto* dst = static_cast<unsigned char*>(surface->pixels) + size_t(y) * surface->pitch;
        const unsigned char* src = pixels.data() + size_t(h - 1 - y) * w * 4;
        std::copy(src, src + size_t(w) * 4, dst);
        // Alpha left in the back buffer by blending would make parts of the PNG see-through, so
        // each pixel is made opaque.
        for (int x = 0; x < w; ++x) dst[x * 4 + 3] = 255;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    // The message is taken before the surface is freed, while SDL's error still belongs to the
    // failed save.
    if (!ok) Fail(error, "cannot write " + path);
    SDL_FreeSurface(surface);
    return ok;
}
