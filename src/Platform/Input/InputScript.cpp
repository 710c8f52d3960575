/*
 * Reads an input script from JSON and plays it into Input as time passes. Parse checks the whole
 * document and sorts the steps. Play, meant to be called once per frame, first runs the releases
 * that are due and then applies the due steps from the cursor next_ on. Steps that press something
 * without saying when to let go leave a Release behind for a later Play. The locator, window
 * handler and program script are shared by the whole process.
 */
#include "Platform/Input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Platform/Core/FileRead.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Printable.h"
#include "Platform/Core/Screen.h"
#include "Platform/Input/Input.h"

namespace {
InputScript::Locator& TheLocator() {
    static InputScript::Locator l;
    return l;
}
InputScript::WindowHandler& TheWindowHandler() {
    static InputScript::WindowHandler handler;
    return handler;
}
std::optional<InputScript>& TheProgramScript() {
    static std::optional<InputScript> s;
    return s;
}

// Script positions are written for 1280×720.
Vector2 ToScreen(Vector2 p) {
    // Each axis is scaled on its own: on a 2560×1440 screen, [900, 400] becomes (1800, 800).
    return {p.x * float(Screen::width()) / 1280.0f, p.y * float(Screen::height()) / 720.0f};
}

bool ParsePos(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    // out is written before the finite check, so its value means nothing when the result is false.
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace

void InputScript::SetLocator(Locator locator) { TheLocator() = std::move(locator); }
void InputScript::SetWindowHandler(WindowHandler handler) { TheWindowHandler() = std::move(handler); }
void InputScript::SetProgramScript(std::optional<InputScript> script) {
    TheProgramScript() = std::move(script);
}
// The pointer leads into the shared optional, so it must not be kept across a SetProgramScript
// call that clears the script.
InputScript* InputScript::programScript() { return TheProgramScript() ? &*TheProgramScript() : nullptr; }

// Everything is gathered in locals and moved into the members only after the last check, so a
// failed parse leaves the script loaded before, and its playback position, as they were.
bool InputScript::Parse(const nlohmann::json& j, std::string* error) {
    // Returns false in each case, so that a check can report and leave in one statement; error may
    // be null.
    auto fail = [&](size_t i, const std::string& what) {
        if (error) *error = fmt::format("step {}: {}", i, what);
        return false;
    };
    if (!j.is_object() || !j.contains("steps") || !j["steps"].is_array()) {
        if (error) *error = "a script is an object with a \"steps\" array";
        return false;
    }
    std::vector<Step> steps;
    for (size_t i = 0; i < j["steps"].size(); ++i) {
        const auto& e = j["steps"][i];
        if (!e.is_object()) return fail(i, "not an object");
        Step s;
        // "at" is required even when "frame" is given and decides when the step plays.
        if (!e.contains("at") || !e["at"].is_number()) return fail(i, "needs a number \"at\"");
        s.at = e["at"].get<double>();
        if (!std::isfinite(s.at) || s.at < 0) return fail(i, "\"at\" must be 0 or more");
        if (e.contains("frame")) {
            if (!e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
                return fail(i, "\"frame\" must be a whole number, 0 or more");
            s.frame = e["frame"].get<long long>();
        }
        if (e.contains("pos")) {
            Vector2 p;
            if (!ParsePos(e["pos"], p)) return fail(i, "\"pos\" must be [x, y]");
            s.pos = p;
        }
        // Read after "pos", so "pixels" wins when a step has both.
        if (e.contains("pixels")) {
            Vector2 p;
            if (!ParsePos(e["pixels"], p)) return fail(i, "\"pixels\" must be [x, y]");
            s.pos = p;
            s.pixels = true;
        }
        // Nothing when the key is absent, but an empty string when its value is not a string. That
        // way {"click": 5} still picks the click branch and gets that branch's error message. The
        // first matching branch decides the kind, so a step with both "click" and "key" is a
        // click.
        auto text = [&](const char* key) -> std::optional<std::string> {
            if (!e.contains(key)) return std::nullopt;
            if (!e[key].is_string()) return std::string();
            return e[key].get<std::string>();
        };
        if (auto c = text("click")) {
            if (c->empty()) return fail(i, "\"click\" needs an object path");
            s.kind = Step::Kind::Click;
            s.target = *c;
        } else if (auto k = text("key")) {
            // Names are checked here so that a misspelt key fails the load instead of being
            // silently ignored during play.
            if (Input::KeyCode(*k) < 0) return fail(i, "unknown key \"" + *k + "\"");
            s.kind = Step::Kind::Key;
            s.target = *k;
            if (e.contains("hold")) {
                // Written as a negated >= so that a NaN, which compares false with everything, is
                // refused too.
                if (!e["hold"].is_number() || !(e["hold"].get<double>() >= 0))
                    return fail(i, "\"hold\" must be seconds");
                s.hold = e["hold"].get<double>();
            }
            // Without "state", down stays empty, which Apply takes as press now and release later
            // by itself.
            if (auto state = text("state")) {
                if (*state != "down" && *state != "up") return fail(i, "\"state\" is down or up");
                s.down = *state == "down";
            }
        } else if (auto p = text("pointer")) {
            if (*p != "down" && *p != "move" && *p != "up") return fail(i, "\"pointer\" is down, move or up");
            // An "up" may leave the position out and then releases wherever the pointer is. s.pos
            // is also set by "pixels", so either form will do.
            if (*p != "up" && !s.pos) return fail(i, "\"pointer\": \"" + *p + "\" needs \"pos\"");
            s.kind = Step::Kind::Pointer;
            s.action = *p;
            if (e.contains("button")) {
                if (!e["button"].is_number_integer() || e["button"].get<int>() < 0 ||
                    e["button"].get<int>() > 2)
                    return fail(i, "\"button\" is 0, 1 or 2");
                s.button = e["button"].get<int>();
            }
        } else if (auto t = text("touch")) {
            if (*t != "down" && *t != "move" && *t != "up") return fail(i, "\"touch\" is down, move or up");
            if (!s.pos && *t != "up") return fail(i, "\"touch\" needs \"pos\"");
            s.kind = Step::Kind::Touch;
            s.action = *t;
            if (e.contains("id")) {
                if (!e["id"].is_number_integer()) return fail(i, "\"id\" must be an integer");
                s.id = e["id"].get<long long>();
            }
        } else if (auto pad = text("pad")) {
            if (Input::GamepadButtonNamed(*pad) == GamepadButton::Count)
                return fail(i, "unknown gamepad button \"" + *pad + "\"");
            s.kind = Step::Kind::Pad;
            s.target = *pad;
            if (auto state = text("state")) {
                if (*state != "down" && *state != "up") return fail(i, "\"state\" is down or up");
                s.down = *state == "down";
            }
        } else if (e.contains("stick")) {
            // The stick's axes travel in size, the field that window steps use for width and
            // height.
            if (!ParsePos(e["stick"], s.size)) return fail(i, "\"stick\" must be [x, y]");
            s.kind = Step::Kind::Stick;
        } else if (e.contains("window")) {
            s.kind = Step::Kind::Window;
            // An array makes text return an empty string, which matches neither word and falls
            // through to ParsePos. Any other string fails there because it is not an array.
            if (auto w = text("window"); w && (*w == "fullscreen" || *w == "windowed")) {
                s.fullscreen = *w == "fullscreen";
            } else if (!ParsePos(e["window"], s.size) || !(s.size.x >= 1 && s.size.y >= 1)) {
                return fail(i,
                            "\"window\" is [width, height] (both 1 or more), \"fullscreen\" or \"windowed\"");
            }
        } else {
            return fail(
                i, "needs one of \"click\", \"key\", \"pointer\", \"touch\", \"stick\", \"pad\", \"window\"");
        }
        steps.push_back(std::move(s));
    }
    std::vector<double> frameTimes;
    if (j.contains("frames")) {
        if (!j["frames"].is_array()) {
            if (error) *error = "\"frames\" is an array of frame times";
            return false;
        }
        for (size_t i = 0; i < j["frames"].size(); ++i) {
            const auto& t = j["frames"][i];
            if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0) {
                if (error) *error = fmt::format("frame {}: a frame time is seconds, 0 or more", i);
                return false;
            }
            frameTimes.push_back(t.get<double>());
        }
    }
    std::vector<Check> checks;
    if (j.contains("checks")) {
        if (!j["checks"].is_array()) {
            if (error) *error = "\"checks\" is an array of {\"frame\", \"digest\"}";
            return false;
        }
        for (const auto& c : j["checks"]) {
            if (!c.is_object() || !c.contains("frame") || !c["frame"].is_number_integer() ||
                !c.contains("digest") || !c["digest"].is_string()) {
                if (error) *error = "a check is {\"frame\": N, \"digest\": \"…\"}";
                return false;
            }
            checks.push_back({c["frame"].get<long long>(), c["digest"].get<std::string>()});
        }
    }
    // A recording (every step with its frame) in frame order; otherwise by time.
    const bool byFrame =
        std::all_of(steps.begin(), steps.end(), [](const Step& s) { return s.frame.has_value(); });
    // Play stops at the first step that is not due, so the order matters. The sort is stable: a
    // "down" and an "up" on the same frame keep their order in the file. A single step without
    // "frame" makes the whole list sort by time.
    std::stable_sort(steps.begin(), steps.end(), [byFrame](const Step& a, const Step& b) {
        return byFrame ? *a.frame < *b.frame : a.at < b.at;
    });
    steps_ = std::move(steps);
    frameTimes_ = std::move(frameTimes);
    checks_ = std::move(checks);
    // Loading rewinds playback and forgets pending releases, so keys the former script still held
    // are not let go by it.
    next_ = 0;
    frame_ = -1;
    releases_.clear();
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string* error) {
    std::string why;
    std::optional<std::string> text = ReadRegularFile(path, &why);
    if (!text) {
        if (error) *error = "the script " + Printable(path) + " " + why;
        return false;
    }
    // The last two arguments turn exceptions off, so bad text gives a discarded value, and allow
    // comments in the script.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false, true);
    if (j.is_discarded()) {
        if (error) *error = Printable(path) + ": not valid JSON";
        return false;
    }
    if (!Parse(j, &why)) {
        if (error) *error = Printable(path) + ": " + Printable(why);
        return false;
    }
    return true;
}

// Each call counts as one frame for steps that carry "frame", whatever time has passed, so an
// extra or skipped call shifts a recording.
void InputScript::Play(double now) {
    // Summed time steps can fall just short of a round value: ten times 0.1 adds up to slightly
    // less than 1, and a release set for 1 should still run then.
    const double eps = 1e-9;
    // Releases first: a click released this frame and a new press in the same frame stay in order.
    for (size_t i = 0; i < releases_.size();) {
        if (releases_[i].at <= now + eps) {
            // Taken out of the list before it runs. The index stays put because the erase moves
            // the next release into this slot.
            auto apply = std::move(releases_[i].apply);
            releases_.erase(releases_.begin() + long(i));
            apply();
        } else {
            ++i;
        }
    }
    // frame_ starts at −1, so the first call plays frame 0. The loop below may apply several steps
    // in one call.
    ++frame_;
    while (next_ < steps_.size() && Due(steps_[next_], now)) Apply(steps_[next_++], now);
}

bool InputScript::Due(const Step& s, double now) const {
    // With a frame number the time is not consulted at all.
    if (s.frame) return *s.frame <= frame_;
    return s.at <= now + 1e-9;
}

void InputScript::Apply(const Step& s, double now) {
    // Just beyond Play's tolerance of 1e-9, so a second call at the same time does not release
    // yet. A press at 2.0 is due for release at 2.000001, and a next call at 2.016 runs it.
    const double nextFrame = now + 1e-6;  // the next frame that plays the script
    switch (s.kind) {
        case Step::Kind::Key: {
            if (s.down) {
                // No release is queued: the key keeps this state until another step changes it.
                Input::SetKey(s.target, *s.down);
                break;
            }
            // The hold runs from the moment the step is applied, not from its "at": a hold of 0.5
            // applied at 7.01 ends at 7.51.
            Input::SetKey(s.target, true);
            std::string key = s.target;
            releases_.push_back(
                {s.hold > 0 ? now + s.hold : nextFrame, [key] { Input::SetKey(key, false); }});
            break;
        }
        case Step::Kind::Pointer: {
            // The position goes first because Input stamps a button change with the pointer's
            // current position.
            if (s.pos) Input::SetMousePosition(s.pixels ? *s.pos : ToScreen(*s.pos));
            if (s.action == "down") Input::SetMouseButton(s.button, true);
            if (s.action == "up") Input::SetMouseButton(s.button, false);
            break;
        }
        case Step::Kind::Stick:
            Input::SetGamepadLeftStick(s.size);
            break;
        case Step::Kind::Pad: {
            const GamepadButton b = Input::GamepadButtonNamed(s.target);
            // Without "state", the button is pressed now and let go on the next frame, like a key
            // without "hold".
            Input::SetGamepadButton(b, s.down.value_or(true));
            if (!s.down) releases_.push_back({nextFrame, [b] { Input::SetGamepadButton(b, false); }});
            break;
        }
        case Step::Kind::Window:
            // An installed handler takes over the step completely; Screen is changed from here
            // only when there is none.
            if (TheWindowHandler())
                TheWindowHandler()(s);
            else if (s.fullscreen)
                Screen::SetFullScreen(*s.fullscreen);
            else
                Screen::SetSize(int(s.size.x), int(s.size.y));
            break;
        case Step::Kind::Touch: {
            // An "up" without a position ends the touch where the finger last was. Otherwise
            // SetTouch would count a jump to a default position into the touch's movement. That
            // default remains only if the finger is not in the list.
            Vector2 p = s.pos ? (s.pixels ? *s.pos : ToScreen(*s.pos)) : Vector2();
            if (!s.pos)
                for (int i = 0; i < Input::touchCount(); ++i)
                    if (Input::GetTouch(i).fingerId == s.id) p = Input::GetTouch(i).position;
            TouchPhase phase = s.action == "down"   ? TouchPhase::Began
                               : s.action == "move" ? TouchPhase::Moved
                                                    : TouchPhase::Ended;
            Input::SetTouch(s.id, p, phase);
            break;
        }
        case Step::Kind::Click: {
            GameObject* target = GameObject::Find(s.target);
            // Looked up at play time, so the object only has to exist when the click is due. A
            // missing object, no installed locator or a locator without an answer all leave at
            // empty; the click is then logged and skipped, and the script goes on.
            std::optional<Vector2> at = target && TheLocator() ? TheLocator()(*target) : std::nullopt;
            if (!at) {
                Log::Error("script: nothing to click at " + s.target);
                break;
            }
            // Move, then press, so the press lands on the object. With the release one frame
            // later, the game sees the down and the up in separate frames.
            Input::SetMousePosition(*at);
            Input::SetMouseButton(0, true);
            releases_.push_back({nextFrame, [] { Input::SetMouseButton(0, false); }});
            break;
        }
    }
}
