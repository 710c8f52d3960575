// The window's own keys and events: F11 and Alt+Enter toggle fullscreen, a repeat does not, closing
// asks the game to quit. Needs a display (make test gives it Xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Core/Application.h"
#include "Platform/Core/Screen.h"
#include "Platform/Window/Window.h"

namespace {

// Builds a key press as SDL would deliver it; the fields not set here stay zero.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Opens a hidden window for each test, so key presses can be fed to HandleEvent directly without
// keyboard focus.
class WindowKeys : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // A skip here also leaves out the test body, but TearDown still runs, with no window to
        // close.
        if (!(display && *display)) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
        Window::Options o;
        o.hidden = true;
        // Without vsync a swap does not wait for the display's refresh, which would add up over
        // the many frames Settle may present.
        o.vsync = false;
        std::string error;
        window = Window::Open(o, &error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override {
        // The window goes first, so that the resets below have the last word. Screen and
        // Application keep their state outside the window, and a fullscreen flag or quit request
        // left behind would reach the next test.
        window.reset();
        Screen::SetFullScreen(false);
        Screen::SetSize(1280, 720);
        Application::ClearQuit();
    }
    std::unique_ptr<Window> window;
};

// All rows act on one window, so their order matters: each starts from the state the row before
// left. F11 turns fullscreen on, its repeat leaves it on, Alt+Enter turns it off, Enter and Escape
// leave it off, and Alt with the keypad's Enter turns it on again.
TEST_F(WindowKeys, F11AndAltEnterToggleFullscreenAndRepeatsDoNot) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool consumed;  // false: the game sees the key too
        bool fullscreenAfter;
    };
    const Case cases[] = {
        {"F11", Key(SDLK_F11), false, true},
        {"F11 held (repeat)", Key(SDLK_F11, KMOD_NONE, true), false, true},
        {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), true, false},
        {"Enter alone", Key(SDLK_RETURN), false, false},
        {"Escape is the game's", Key(SDLK_ESCAPE), false, false},
        {"Alt+keypad Enter", Key(SDLK_KP_ENTER, KMOD_RALT), true, true},
    };
    for (const Case& c : cases) {
        SDL_Event e = c.event;
        EXPECT_EQ(window->HandleEvent(e), c.consumed) << c.what;
        EXPECT_EQ(Screen::fullScreen(), c.fullscreenAfter) << c.what;
    }
}

TEST_F(WindowKeys, ClosingTheWindowAsksTheGameToQuit) {
    // Shows that the request is clear beforehand, so the last check can only be met by the event
    // sent here.
    EXPECT_FALSE(Application::quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_TRUE(window->HandleEvent(e));
    EXPECT_TRUE(window->closeRequested());
    EXPECT_TRUE(Application::quitRequested());
}

// Reads the window's events (as the input system would) and presents a frame, until the window's
// placement holds still for a few frames or the frames run out.
Window::Placement Settle(Window& w) {
    Window::Placement last = w.placement();
    int still = 0;
    // The limit ends the wait even if the window never comes to rest: 200 frames of at least 5 ms
    // are about a second. The placement returned is then simply the last one seen.
    for (int frame = 0; frame < 200 && still < 5; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) w.HandleEvent(e);
        w.Swap();
        SDL_Delay(5);
        Window::Placement now = w.placement();
        // One change sets the count back to zero, so it takes five unchanged frames in a row to
        // finish.
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

SDL_Rect DisplayOf(Window& w) {
    SDL_Rect b{};
    int display = SDL_GetWindowDisplayIndex(w.sdlWindow());
    // SDL answers a negative index when it cannot tell the display; the first one is used then. If
    // the bounds cannot be read either, the rectangle stays empty.
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &b);
    return b;
}

// Adds reopening with chosen options, in place of the default window SetUp has already opened.
class WindowPlacement : public WindowKeys {
protected:
    void Reopen(Window::Options o) {
        // The old window is closed before the new one is opened, so the two never exist together.
        window.reset();
        o.vsync = false;
        std::string error;
        window = Window::Open(o, &error);
        ASSERT_TRUE(window) << error;
    }
};

TEST_F(WindowPlacement, ToggledTwiceTheWindowIsBackWhereItWasAtItsSize) {
    Window::Options o;
    o.width = 640;
    o.height = 360;
    o.x = 100;
    o.y = 80;
    Reopen(o);
    // A window manager may move and size a window some frames after the request, so placements are
    // compared only once they have settled.
    const Window::Placement before = Settle(*window);
    // Confirms the requested place was really given; otherwise coming back to it would prove
    // little.
    EXPECT_EQ(before, (Window::Placement{100, 80, 640, 360, false}));

    window->ToggleFullscreen();
    Window::Placement full = Settle(*window);
    const SDL_Rect display = DisplayOf(*window);
    // The picture is drawn at the size the window really has: the whole display.
    EXPECT_EQ(window->drawableWidth(), display.w);
    EXPECT_EQ(window->drawableHeight(), display.h);
    EXPECT_EQ(Screen::width(), display.w);
    EXPECT_EQ(Screen::height(), display.h);
    EXPECT_TRUE(Screen::fullScreen());
    // What is kept while fullscreen is the window to go back to.
    EXPECT_EQ(full, (Window::Placement{100, 80, 640, 360, true}));

    window->ToggleFullscreen();
    // The second toggle has to restore the place as well as the size, and the drawable and Screen
    // sizes have to follow.
    EXPECT_EQ(Settle(*window), before);
    EXPECT_EQ(window->drawableWidth(), 640);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_FALSE(Screen::fullScreen());
}

// The options give no position, so only the size to return to is checked: 800 by 450 is kept while
// the drawable already covers the display.
TEST_F(WindowPlacement, AWindowOpenedFullscreenKeepsTheSizeItWillGoBackTo) {
    Window::Options o;
    o.width = 800;
    o.height = 450;
    o.fullscreen = true;
    Reopen(o);
    Window::Placement p = Settle(*window);
    EXPECT_TRUE(p.fullscreen);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 450);
    EXPECT_EQ(window->drawableWidth(), DisplayOf(*window).w);
    window->SetFullscreen(false);
    EXPECT_EQ(Settle(*window).width, 800);
}

TEST_F(WindowPlacement, APlaceOffEveryDisplayIsNotKept) {
    Window::Options o;
    o.width = 320;
    o.height = 200;
    // Both coordinates lie far outside any usual display, one on each side.
    o.x = -5000;
    o.y = 90000;
    Reopen(o);
    Window::Placement p = Settle(*window);
    const SDL_Rect display = DisplayOf(*window);
    // Only the top left corner has to be on the display; where exactly the window is put is left
    // open.
    SDL_Point corner{p.x, p.y};
    EXPECT_TRUE(SDL_PointInRect(&corner, &display)) << p.x << "," << p.y;
}

}  // namespace
