/*
 * Keeps one process-wide input state that game code polls and the feeding calls change. A setter
 * rejects a bad index, queues itself if the frame has ended, ignores a value that changes nothing
 * (touches and the stick skip that test), then writes the state and tells the tap. NewFrame drops
 * the one-frame flags, ages the touches and replays the queue, and EndFrame switches queueing on.
 * The expected order is NewFrame, feeding, reading, EndFrame.
 */
#include "Platform/Input/Input.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct State {
    // held lasts until a release; down and up mark changes made since NewFrame and are cleared
    // there.
    std::bitset<SDL_NUM_SCANCODES> held, down, up;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse;
    std::vector<Touch> touches;
    Vector2 stick;
    std::array<bool, size_t(GamepadButton::Count)> padHeld{}, padDown{};
    std::vector<PointerAction> actions;
    // Between frames, feeding waits for the next frame (tests and tools feed there).
    bool deferred = false;
    // Each entry calls its setter again with the same arguments, so checks against the current
    // state happen when it is applied, not when it was queued.
    std::vector<std::function<void()>> pending;
};

State& S() {
    static State s;
    return s;
}

Input::Tap& TheTap() {
    static Input::Tap tap;
    return tap;
}

void Tell(const InputEvent& e) {
    // The test is needed because calling an empty std::function throws.
    if (TheTap()) TheTap()(e);
}

InputEvent Event(InputEvent::Kind kind, Vector2 position = {}) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    return e;
}

// True when the call was queued for the next frame.
bool Defer(std::function<void()> apply) {
    // On true the setter must return at once; the queued call does its work later. The closure
    // outlives the setter's arguments, so it has to capture by value.
    if (!S().deferred) return false;
    S().pending.push_back(std::move(apply));
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

namespace {
int ResolveKeyCode(std::string_view name) {
    std::string n = Lower(name);
    // Spellings SDL does not know, such as "enter" for its "Return" or "leftshift" for its "Left
    // Shift". They are tried first, in lower case.
    static const std::pair<const char*, SDL_Scancode> aliases[] = {
        {"leftarrow", SDL_SCANCODE_LEFT},   {"rightarrow", SDL_SCANCODE_RIGHT},  {"uparrow", SDL_SCANCODE_UP},
        {"downarrow", SDL_SCANCODE_DOWN},   {"enter", SDL_SCANCODE_RETURN},      {"esc", SDL_SCANCODE_ESCAPE},
        {"leftshift", SDL_SCANCODE_LSHIFT}, {"rightshift", SDL_SCANCODE_RSHIFT}, {"ctrl", SDL_SCANCODE_LCTRL},
        {"alt", SDL_SCANCODE_LALT},
    };
    for (auto& [alias, code] : aliases)
        if (n == alias) return code;
    // A string_view need not end in a null character, which SDL's lookup relies on, so the name is
    // copied.
    std::string exact(name);
    SDL_Scancode code = SDL_GetScancodeFromName(exact.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : int(code);
}
}  // namespace

// Keys are asked for by name every frame (keyboard steering), and SDL finds a name by comparing it with
// every key's: each name is resolved once.
int Input::KeyCode(std::string_view name) {
    // Entries are keyed by the exact spelling, so "a" and "A" take two. Unknown names are stored
    // as −1 as well. Once 64 entries are in, further names still resolve correctly but are looked
    // up on each call.
    static std::vector<std::pair<std::string, int>> known;
    for (const auto& [n, code] : known)
        if (n == name) return code;
    const int code = ResolveKeyCode(name);
    if (known.size() < 64) known.emplace_back(name, code);
    return code;
}

std::string_view Input::KeyName(int code) {
    if (code <= 0 || code >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName(SDL_Scancode(code));
}

void Input::SetTap(Tap tap) { TheTap() = std::move(tap); }

namespace {
bool Test(const std::bitset<SDL_NUM_SCANCODES>& bits, std::string_view name) {
    int code = Input::KeyCode(name);
    // The sign test must come first: −1 turned into size_t would make bitset::test throw.
    return code >= 0 && bits.test(size_t(code));
}
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetKey(std::string_view name) { return Test(S().held, name); }
bool Input::GetKeyDown(std::string_view name) { return Test(S().down, name); }
bool Input::GetKeyUp(std::string_view name) { return Test(S().up, name); }
bool Input::anyKey() { return S().held.any(); }

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouseHeld[size_t(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[size_t(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[size_t(b)]; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }

int Input::touchCount() { return int(S().touches.size()); }
Touch Input::GetTouch(int index) {
    // A bad index gives a default Touch, whose finger is 0 and whose phase is Began, so callers
    // should compare with touchCount() first.
    if (index < 0 || index >= touchCount()) return {};
    return S().touches[size_t(index)];
}
Vector2 Input::gamepadLeftStick() { return S().stick; }

namespace {
// Indexed by GamepadButton's value, and GamepadButtonNamed turns an index back into a button, so
// the order must match the enum: "DPadUp" is entry 6 in both.
const char* const kPadNames[] = {"A",     "B",      "X",        "Y",        "Back",
                                 "Start", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
bool ValidPad(GamepadButton b) { return int(b) >= 0 && b < GamepadButton::Count; }
}  // namespace

bool Input::GetGamepadButton(GamepadButton b) { return ValidPad(b) && S().padHeld[size_t(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return ValidPad(b) && S().padDown[size_t(b)]; }

GamepadButton Input::GamepadButtonNamed(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadNames); ++i)
        if (Lower(name) == Lower(kPadNames[i])) return GamepadButton(i);
    return GamepadButton::Count;
}

const char* Input::NameOf(GamepadButton b) { return ValidPad(b) ? kPadNames[size_t(b)] : ""; }

void Input::SetGamepadButton(GamepadButton b, bool down) {
    if (!ValidPad(b)) return;
    // Queued before the comparison with padHeld below, since the state may differ by the time the
    // call is applied.
    if (Defer([=] { SetGamepadButton(b, down); })) return;
    State& s = S();
    // Feeding the same state again, as a polling platform layer may do, raises no second down flag
    // and no event.
    if (s.padHeld[size_t(b)] == down) return;
    s.padHeld[size_t(b)] = down;
    if (down) s.padDown[size_t(b)] = true;
    InputEvent e = Event(InputEvent::Kind::PadButton);
    e.button = int(b);
    e.down = down;
    Tell(e);
}
const std::vector<PointerAction>& Input::pointerActions() { return S().actions; }

void Input::NewFrame() {
    State& s = S();
    // The flags are cleared before the queue is replayed; the other way round, presses queued
    // between frames would be wiped before anyone read them.
    s.down.reset();
    s.up.reset();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.padDown.fill(false);
    s.actions.clear();
    // Ended touches leave; the rest stand still until they move.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Must be false before the replay, or each setter would queue itself again instead of taking
    // effect.
    s.deferred = false;
    // The list is moved out so that the loop runs over a vector the state no longer holds.
    auto pending = std::move(s.pending);
    s.pending.clear();
    for (auto& apply : pending) apply();
}

void Input::EndFrame() { S().deferred = true; }

void Input::SetKeyByCode(int code, bool down) {
    if (code < 0 || code >= SDL_NUM_SCANCODES) return;
    if (Defer([=] { SetKeyByCode(code, down); })) return;
    State& s = S();
    if (s.held.test(size_t(code)) == down) return;
    // A press and a release within one frame leave held false but set both down and up, so a quick
    // tap is still seen by GetKeyDown and GetKeyUp.
    s.held.set(size_t(code), down);
    (down ? s.down : s.up).set(size_t(code));
    InputEvent e = Event(InputEvent::Kind::Key);
    e.key = code;
    e.down = down;
    Tell(e);
}

bool Input::SetKey(std::string_view name, bool down) {
    int code = KeyCode(name);
    if (code < 0) return false;
    // The result speaks only of the name: it is true even if the key already had this state or the
    // change was queued.
    SetKeyByCode(code, down);
    return true;
}

void Input::SetMousePosition(Vector2 p) {
    if (Defer([=] { SetMousePosition(p); })) return;
    State& s = S();
    if (p == s.mouse) return;
    s.mouse = p;
    s.actions.push_back({PointerAction::Kind::Move, p, 0});
    Tell(Event(InputEvent::Kind::MouseMove, p));
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    if (Defer([=] { SetMouseButton(b, down); })) return;
    State& s = S();
    if (s.mouseHeld[size_t(b)] == down) return;
    s.mouseHeld[size_t(b)] = down;
    (down ? s.mouseDown : s.mouseUp)[size_t(b)] = true;
    // The action carries the pointer's position at this moment, so a feeder must set the position
    // before the button.
    s.actions.push_back({down ? PointerAction::Kind::Down : PointerAction::Kind::Up, s.mouse, b});
    InputEvent e = Event(InputEvent::Kind::MouseButton, s.mouse);
    e.down = down;
    e.button = b;
    Tell(e);
}

void Input::SetTouch(long long id, Vector2 p, TouchPhase phase) {
    if (Defer([=] { SetTouch(id, p, phase); })) return;
    InputEvent e = Event(InputEvent::Kind::Touch, p);
    e.fingerId = id;
    e.phase = phase;
    // Told before the finger is looked up, so the tap also hears of the end of a touch that is not
    // in the list.
    Tell(e);
    State& s = S();
    auto it =
        std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    if (it == s.touches.end()) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
        // The first report of an unlisted finger starts a touch as Began, even if the phase fed
        // was Moved.
        s.touches.push_back({id, p, {}, TouchPhase::Began});
        return;
    }
    // Several moves in one frame add up: from (10, 10) to (15, 10) and then (18, 12) gives (5, 0)
    // + (3, 2) = (8, 2). NewFrame sets the sum back to zero.
    it->deltaPosition = it->deltaPosition + (p - it->position);
    it->position = p;
    // A touch that began this frame keeps saying so until the next frame.
    if (it->phase != TouchPhase::Began || phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        it->phase = phase;
}

void Input::SetGamepadLeftStick(Vector2 v) {
    if (Defer([=] { SetGamepadLeftStick(v); })) return;
    // The tap gets the raw value, before the dead zone; feeding a recorded value back goes through
    // the same cut again.
    Tell(Event(InputEvent::Kind::Stick, v));
    const float dead = 0.2f;
    // The cut is on the stick's length and does not rescale: (0.1, 0.1), about 0.14 long, becomes
    // zero, while (0.3, 0) stays as it is.
    S().stick = v.magnitude() < dead ? Vector2() : v;
}

// Queued calls are dropped and feeding takes effect at once again until the next EndFrame. Held
// keys vanish without up flags or events. The tap is kept outside State, so it stays installed.
void Input::Reset() { S() = State(); }
