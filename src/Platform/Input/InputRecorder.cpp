/*
 * Turns the input events heard through Input's tap into JSON steps that InputScript can parse.
 * Constructing a recorder installs the tap, and from then on Note converts each event and Add
 * stamps it with the current frame and time. BeginFrame must run before a frame's input is fed,
 * because it sets those stamps. Screen changes and state digests come in through separate calls,
 * and ToJson joins everything for Save.
 */
#include "Platform/Input/InputRecorder.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {
// The recorder built last; it is the one that owns Input's single tap.
InputRecorder* g_active = nullptr;

nlohmann::json Pair(Vector2 v) { return nlohmann::json::array({v.x, v.y}); }

// Scripts know only three touch actions, so a canceled touch is recorded as "up" and plays back as
// Ended.
const char* TouchAction(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "down";
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            return "up";
        default:
            return "move";
    }
}
}  // namespace

InputRecorder::InputRecorder() {
    g_active = this;
    Input::SetTap([this](const InputEvent& e) { Note(e); });
}

InputRecorder::~InputRecorder() {
    // If a newer recorder has taken over, the tap belongs to it and must stay. Otherwise the tap
    // has to go, as its closure holds this pointer.
    if (g_active != this) return;
    g_active = nullptr;
    Input::SetTap(nullptr);
}

InputRecorder* InputRecorder::active() { return g_active; }

void InputRecorder::BeginFrame(double dt) {
    ++frame_;
    // A frame is stamped with its start, the sum of the earlier steps: with dt 0.5 and then 0.25,
    // frame 0 is at 0, frame 1 at 0.5, and the next would be at 0.75.
    at_ = nextAt_;
    nextAt_ += dt;
    frameTimes_.push_back(dt);
}

void InputRecorder::NoteScreen(int width, int height, bool fullscreen) {
    if (fullscreen != fullscreen_) Add({{"window", fullscreen ? "fullscreen" : "windowed"}});
    fullscreen_ = fullscreen;
    // screen_ starts empty, so the first call records the size whatever it is. The fullscreen flag
    // is recorded at first only if it is set.
    if (screen_ && screen_->first == width && screen_->second == height) return;
    screen_ = {width, height};
    Add({{"window", {width, height}}});
}

void InputRecorder::AddCheck(std::string digest) {
    checks_.push_back({{"frame", frame_}, {"digest", std::move(digest)}});
}

void InputRecorder::Add(nlohmann::json step) {
    step["at"] = at_;
    // Input noted before the first BeginFrame, while frame_ is −1, goes to frame 0, since Parse
    // rejects negative frames.
    step["frame"] = frame_ < 0 ? 0 : frame_;
    steps_.push_back(std::move(step));
}

void InputRecorder::Note(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key: {
            std::string_view name = Input::KeyName(e.key);
            if (name.empty()) return;  // a key no script can name does nothing a script can see
            Add({{"key", std::string(name)}, {"state", e.down ? "down" : "up"}});
            return;
        }
        case InputEvent::Kind::MouseMove:
            // Written as "pixels" rather than "pos", so playback does not scale it from 1280×720.
            Add({{"pointer", "move"}, {"pixels", Pair(e.position)}});
            return;
        case InputEvent::Kind::MouseButton:
            Add({{"pointer", e.down ? "down" : "up"}, {"button", e.button}, {"pixels", Pair(e.position)}});
            return;
        case InputEvent::Kind::Touch:
            Add({{"touch", TouchAction(e.phase)}, {"id", e.fingerId}, {"pixels", Pair(e.position)}});
            return;
        case InputEvent::Kind::PadButton:
            Add({{"pad", Input::NameOf(GamepadButton(e.button))}, {"state", e.down ? "down" : "up"}});
            return;
        case InputEvent::Kind::Stick:
            // The stick is fed every frame; only its changes matter.
            if (stick_ && *stick_ == e.position) return;
            stick_ = e.position;
            Add({{"stick", Pair(e.position)}});
            return;
    }
}

nlohmann::json InputRecorder::ToJson() const {
    // Steps stay in the order they took effect; Parse's stable sort keeps that order within a
    // frame.
    return {{"frames", frameTimes_}, {"checks", checks_}, {"steps", steps_}};
}

bool InputRecorder::Save(const std::string& path, std::string* error) const {
    std::ofstream out(path, std::ios::trunc);
    if (out) out << ToJson().dump() << "\n";
    if (!out) {
        if (error) *error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
