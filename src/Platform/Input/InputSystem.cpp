/*
 * Feeds SDL events into Input once a frame. BeginFrame opens the frame, drains the event queue if
 * there is a window, lets a loaded script write after the real events, and then tells an active
 * recorder the screen's size. At most one gamepad is open at a time: gamepad_ holds it, and stick_
 * keeps the left stick's last position between axis events. A static initialiser at the end
 * registers the subsystem with EngineModules.
 */
#include "Platform/Input/InputSystem.h"

#include <SDL.h>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/InputRecorder.h"
#include "Platform/Input/InputScript.h"
#include "Platform/Window/Window.h"

namespace {
// Window points (origin top left) to screen pixels (origin bottom left).
Vector2 FromWindow(const Window& w, float x, float y) {
    // Mouse events come in window points, so they are scaled before the flip: at 2 pixels per
    // point on a screen 1000 pixels high, y = 100 becomes 1000 - 200 = 800.
    float s = w.pixelsPerPoint();
    return {x * s, float(Screen::height()) - y * s};
}
// The negative side reaches -32768, which would give slightly less than -1; the max cuts that off.
float Axis(Sint16 v) { return std::max(-1.0f, float(v) / 32767.0f); }

// Buttons without a counterpart here, such as the shoulder buttons, come out as Count.
GamepadButton FromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return GamepadButton::Count;
    }
}

SDL_GameController* Pad(void* p) { return static_cast<SDL_GameController*>(p); }

// The first connected pad other than the one just removed, or none.
void* OpenAnyPad() {
    // The index i is a device position, not the instance id that later events carry. A pad that
    // fails to open is passed over for the next one.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) return c;
    // With nothing open, the next device-added event gets its chance to fill gamepad_.
    return nullptr;
}
}  // namespace

// Input is reached through static calls, so its state can outlast one world; the reset gives a new
// system a fresh start.
InputSystem::InputSystem(World& world) : world_(world) { Input::Reset(); }

InputSystem::~InputSystem() {
    if (gamepad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
}

void InputSystem::BeginFrame() {
    // Must come before the events and the script, so that what they write belongs to this frame.
    Input::NewFrame();
    // PollPlatformEvents dereferences the current window, so this test is its precondition. A
    // script still plays without a window.
    if (Window::Current()) PollPlatformEvents();
    if (InputScript* script = InputScript::programScript()) script->Play(world_.time().realtimeSinceStartup);
    if (InputRecorder* recorder = InputRecorder::active())
        recorder->NoteScreen(Screen::width(), Screen::height(), Screen::fullScreen());
}

void InputSystem::EndFrame() { Input::EndFrame(); }

void InputSystem::PollPlatformEvents() {
    Window& w = *Window::Current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window gets each event first, and what it handles goes no further. On losing focus
        // the key releases go to another program, so without the reset a held key would stay down.
        if (w.HandleEvent(e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::Reset();
            continue;
        }
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key sends repeated key-down events; skipping them leaves one press per
                // real press. Scancodes name the key's place, not its letter in the current
                // layout.
                if (!e.key.repeat) Input::SetKeyByCode(int(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                Input::SetMousePosition(FromWindow(w, float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Left is 0 and right is 1; the middle button and any further ones share 2.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                // The position is set first, so the press is registered where the click happened.
                Input::SetMousePosition(FromWindow(w, float(e.button.x), float(e.button.y)));
                Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger coordinates run from 0 to 1 with y downwards, so no point scale is
                // needed: y = 0.25 on a 1000-pixel screen gives 750.
                Vector2 p{e.tfinger.x * float(Screen::width()),
                          (1.0f - e.tfinger.y) * float(Screen::height())};
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::SetTouch((long long)e.tfinger.fingerId, p, phase);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event, which is a device index, while the removal event below carries
                // an instance id. Further pads are ignored while one is open.
                if (!gamepad_) gamepad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (gamepad_ &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad(gamepad_))) == e.cdevice.which) {
                    SDL_GameControllerClose(Pad(gamepad_));
                    gamepad_ = nullptr;
                    // A missing pad sends no more axis events, so a stick pushed at that moment
                    // would stay pushed.
                    stick_ = {};
                    Input::SetGamepadLeftStick(stick_);
                    // Nothing stays held on a pad that is gone; another one plugged in takes over.
                    for (int b = 0; b < int(GamepadButton::Count); ++b)
                        Input::SetGamepadButton(GamepadButton(b), false);
                    // Done after the clearing, so the next pad starts neutral. One that was
                    // plugged in all along sends no new device-added event.
                    gamepad_ = OpenAnyPad();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (gamepad_ &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad(gamepad_))) == e.cbutton.which)
                    Input::SetGamepadButton(FromSdl(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // One event carries one axis; stick_ supplies the other, so a change in x keeps
                // the last y.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = Axis(e.caxis.value);
                // SDL counts y downwards, so the sign is turned to make pushing up positive.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -Axis(e.caxis.value);
                Input::SetGamepadLeftStick(stick_);
                break;
            default:
                break;
        }
    }
}

namespace {
// The bool exists to run the lambda during static initialisation, before any world is built from
// the registered modules.
const bool kRegistered = [] {
    EngineModules::Register(
        {"input", EngineModules::Rank::Input, [](World& w) { w.AddSubsystem<InputSystem>(w); }});
    return true;
}();
}  // namespace
