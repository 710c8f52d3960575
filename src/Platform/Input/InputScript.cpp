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
std::optional<InputScript>& TheProgramScript() {
    static std::optional<InputScript> s;
    return s;
}

// Script positions are written for 1280×720.
Vector2 ToScreen(Vector2 p) { return {p.x * float(Screen::width()) / 1280.0f, p.y * float(Screen::height()) / 720.0f}; }

bool ParsePos(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace

void InputScript::SetLocator(Locator locator) { TheLocator() = std::move(locator); }
void InputScript::SetProgramScript(std::optional<InputScript> script) { TheProgramScript() = std::move(script); }
InputScript* InputScript::programScript() { return TheProgramScript() ? &*TheProgramScript() : nullptr; }

bool InputScript::Parse(const nlohmann::json& j, std::string* error) {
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
        if (!e.contains("at") || !e["at"].is_number()) return fail(i, "needs a number \"at\"");
        s.at = e["at"].get<double>();
        if (!std::isfinite(s.at) || s.at < 0) return fail(i, "\"at\" must be 0 or more");
        if (e.contains("pos")) {
            Vector2 p;
            if (!ParsePos(e["pos"], p)) return fail(i, "\"pos\" must be [x, y]");
            s.pos = p;
        }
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
            if (Input::KeyCode(*k) < 0) return fail(i, "unknown key \"" + *k + "\"");
            s.kind = Step::Kind::Key;
            s.target = *k;
            if (e.contains("hold")) {
                if (!e["hold"].is_number() || !(e["hold"].get<double>() >= 0)) return fail(i, "\"hold\" must be seconds");
                s.hold = e["hold"].get<double>();
            }
        } else if (auto p = text("pointer")) {
            if (*p != "down" && *p != "move" && *p != "up") return fail(i, "\"pointer\" is down, move or up");
            if (*p != "up" && !s.pos) return fail(i, "\"pointer\": \"" + *p + "\" needs \"pos\"");
            s.kind = Step::Kind::Pointer;
            s.action = *p;
        } else if (auto t = text("touch")) {
            if (*t != "down" && *t != "move" && *t != "up") return fail(i, "\"touch\" is down, move or up");
            if (!s.pos && *t != "up") return fail(i, "\"touch\" needs \"pos\"");
            s.kind = Step::Kind::Touch;
            s.action = *t;
            if (e.contains("id")) {
                if (!e["id"].is_number_integer()) return fail(i, "\"id\" must be an integer");
                s.id = e["id"].get<long long>();
            }
        } else {
            return fail(i, "needs one of \"click\", \"key\", \"pointer\", \"touch\"");
        }
        steps.push_back(std::move(s));
    }
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    steps_ = std::move(steps);
    next_ = 0;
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

void InputScript::Play(double now) {
    const double eps = 1e-9;
    // Releases first: a click released this frame and a new press in the same frame stay in order.
    for (size_t i = 0; i < releases_.size();) {
        if (releases_[i].at <= now + eps) {
            auto apply = std::move(releases_[i].apply);
            releases_.erase(releases_.begin() + long(i));
            apply();
        } else {
            ++i;
        }
    }
    while (next_ < steps_.size() && steps_[next_].at <= now + eps) Apply(steps_[next_++], now);
}

void InputScript::Apply(const Step& s, double now) {
    const double nextFrame = now + 1e-6;  // the next frame that plays the script
    switch (s.kind) {
        case Step::Kind::Key: {
            Input::SetKey(s.target, true);
            std::string key = s.target;
            releases_.push_back({s.hold > 0 ? now + s.hold : nextFrame, [key] { Input::SetKey(key, false); }});
            break;
        }
        case Step::Kind::Pointer: {
            if (s.pos) Input::SetMousePosition(ToScreen(*s.pos));
            if (s.action == "down") Input::SetMouseButton(0, true);
            if (s.action == "up") Input::SetMouseButton(0, false);
            break;
        }
        case Step::Kind::Touch: {
            Vector2 p = s.pos ? ToScreen(*s.pos) : Vector2();
            if (!s.pos)
                for (int i = 0; i < Input::touchCount(); ++i)
                    if (Input::GetTouch(i).fingerId == s.id) p = Input::GetTouch(i).position;
            TouchPhase phase = s.action == "down" ? TouchPhase::Began : s.action == "move" ? TouchPhase::Moved : TouchPhase::Ended;
            Input::SetTouch(s.id, p, phase);
            break;
        }
        case Step::Kind::Click: {
            GameObject* target = GameObject::Find(s.target);
            std::optional<Vector2> at = target && TheLocator() ? TheLocator()(*target) : std::nullopt;
            if (!at) {
                Log::Error("script: nothing to click at " + s.target);
                break;
            }
            Input::SetMousePosition(*at);
            Input::SetMouseButton(0, true);
            releases_.push_back({nextFrame, [] { Input::SetMouseButton(0, false); }});
            break;
        }
    }
}
