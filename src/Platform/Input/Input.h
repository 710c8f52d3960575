#pragma once
// What the player does this frame: keys by name ("A", "Space", "Escape", "Delete", "Insert",
// "Left", "F1" … "F12"; case does not matter), mouse buttons and position (pixels, origin bottom
// left), touches, and the gamepad's left stick. The platform layer and input scripts feed it at the
// start of each frame; behaviours only read.
#include <functional>
#include <string_view>
#include <vector>

#include "Platform/Math/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A gamepad's buttons by their place (A is the bottom face button on every pad).
enum class GamepadButton { A, B, X, Y, Back, Start, DPadUp, DPadDown, DPadLeft, DPadRight, Count };

struct Touch {
    long long fingerId = 0;
    Vector2 position;       // pixels, origin bottom left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// A pointer action of this frame, in the order it happened (the OnGUI pass replays them).
struct PointerAction {
    enum class Kind { Down, Move, Up } kind;
    Vector2 position;  // pixels, origin bottom left
    int button = 0;    // MouseButton: 0 left, 1 right, 2 middle; PadButton: a GamepadButton
};

// One change of the input as it takes effect (recorders listen to these).
struct InputEvent {
    enum class Kind { Key, MouseMove, MouseButton, Touch, Stick, PadButton } kind = Kind::Key;
    int key = -1;  // Key: the scancode
    bool down = false;
    int button = 0;    // MouseButton: 0 left, 1 right, 2 middle; PadButton: a GamepadButton
    Vector2 position;  // MouseMove, Touch: pixels; Stick: the stick as fed
    long long fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);

    // −1..1 on each axis, y up; zero inside the dead zone.
    static Vector2 gamepadLeftStick();
    static bool GetGamepadButton(GamepadButton b);
    static bool GetGamepadButtonDown(GamepadButton b);
    // "A", "B", "X", "Y", "Back", "Start", "DPadUp" …; Count for an unknown name.
    static GamepadButton GamepadButtonNamed(std::string_view name);
    static const char* NameOf(GamepadButton b);

    static const std::vector<PointerAction>& pointerActions();

    // ---- feeding ----
    // Starts a frame: this frame's pressed/released flags and pointer actions are cleared, then
    // whatever was fed since the last frame ended is applied.
    static void NewFrame();
    // Ends a frame: feeding from now on belongs to the next frame.
    static void EndFrame();
    // False when the key name is unknown.
    static bool SetKey(std::string_view name, bool down);
    static void SetKeyByCode(int scancode, bool down);
    static void SetMousePosition(Vector2 pixels);
    static void SetMouseButton(int button, bool down);
    static void SetTouch(long long fingerId, Vector2 pixels, TouchPhase phase);
    static void SetGamepadLeftStick(Vector2 v);
    static void SetGamepadButton(GamepadButton b, bool down);
    // Releases everything (new worlds, focus loss).
    static void Reset();
    // The key's code, or −1 for an unknown name.
    static int KeyCode(std::string_view name);
    // The name KeyCode reads back as this code ("" for none).
    static std::string_view KeyName(int code);
    // Told of every change as it takes effect (not when it is queued for the next frame); none to stop.
    using Tap = std::function<void(const InputEvent&)>;
    static void SetTap(Tap tap);
};
