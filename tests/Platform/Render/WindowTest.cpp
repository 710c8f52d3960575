// The window's own keys and events: F11 and Alt+Enter toggle fullscreen, a repeat does not, closing
// asks the game to quit. Needs a display (make test gives it Xvfb).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "Platform/Core/Application.h"
#include "Platform/Core/Screen.h"
#include "Platform/Window/Window.h"

namespace {

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class WindowKeys : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
        Window::Options o;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        window = Window::Open(o, &error);
        ASSERT_TRUE(window) << error;
    }
    void TearDown() override {
        window.reset();
        Screen::SetFullScreen(false);
        Screen::SetSize(1280, 720);
        Application::ClearQuit();
    }
    std::unique_ptr<Window> window;
};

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
    EXPECT_FALSE(Application::quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_TRUE(window->HandleEvent(e));
    EXPECT_TRUE(window->closeRequested());
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
