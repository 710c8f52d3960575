// Plugging a gamepad in and out while the game runs, with SDL's virtual pads: buttons arrive once it
// is in, nothing stays held once it is out, and a pad plugged in again works again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Input/Input.h"
#include "Platform/Window/Window.h"

namespace {

class GamepadHotplug : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!(display && *display)) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
        // The test's window is hidden and never has the focus, which SDL otherwise requires for pad events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Window::Options o;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        window = Window::Open(o, &error);
        ASSERT_TRUE(window) << error;
        world = std::make_unique<TestWorld>();
        EngineModules::InstallAll(*world);
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        world.reset();
        window.reset();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
        Input::Reset();
        Screen::SetFullScreen(false);
        Screen::SetSize(1280, 720);
        Application::ClearQuit();
    }
    void PlugIn() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        Frames();
    }
    void Unplug() {
        SDL_JoystickClose(pad);
        pad = nullptr;
        SDL_JoystickDetachVirtual(index);
        index = -1;
        Frames();
    }
    void Hold(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        Frames();
    }
    // The events of a change can take a frame or two to come through SDL.
    void Frames() { world->Step(3); }

    std::unique_ptr<Window> window;
    std::unique_ptr<TestWorld> world;
    SDL_Joystick* pad = nullptr;
    int index = -1;
};

TEST_F(GamepadHotplug, ButtonsComeOnceItIsInAndNothingStaysHeldOnceItIsOut) {
    PlugIn();
    Hold(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    Hold(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::Start));
    Unplug();
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Start));

    PlugIn();
    Hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::DPadLeft));
    Hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::DPadLeft));
}

}  // namespace
