#pragma once
// Scripted input for headless runs, tests and bug reports (--script FILE):
//   {"steps": [{"at": 1.5, "click": "/Canvas/Main/btnPause"},
//              {"at": 2, "pointer": "down", "pos": [900, 400]}, {"at": 5, "pointer": "up"},
//              {"at": 6, "key": "Insert"}, {"at": 7, "key": "A", "hold": 0.5},
//              {"at": 8, "touch": "down", "id": 1, "pos": [200, 150]}]}
// `at` is seconds since the start; positions are pixels of a 1280×720 screen, origin bottom left
// (scaled when the screen is another size). `click` presses over the object's centre and releases
// on the next frame; a key without `hold` is released on the next frame too.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Math/Math.h"

class GameObject;

class InputScript {
public:
    struct Step {
        double at = 0;
        enum class Kind { Click, Pointer, Key, Touch } kind = Kind::Key;
        std::string target;  // click: object path; key: key name
        std::string action;  // pointer/touch: down, move, up
        std::optional<Vector2> pos;
        double hold = 0;     // key: seconds held
        long long id = 0;    // touch finger
    };

    // False with a one-line reason (naming the step) when the script is malformed.
    bool Parse(const nlohmann::json& j, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);

    // Applies every step that is due at `seconds` (and releases that are due).
    void Play(double seconds);
    bool finished() const { return next_ >= steps_.size() && releases_.empty(); }
    const std::vector<Step>& steps() const { return steps_; }

    // Where a click on an object lands (screen pixels, origin bottom left); the UI module installs it.
    using Locator = std::function<std::optional<Vector2>(GameObject&)>;
    static void SetLocator(Locator locator);

    // The script the program was started with, played by every new world's input.
    static void SetProgramScript(std::optional<InputScript> script);
    static InputScript* programScript();

private:
    struct Release {
        double at;
        std::function<void()> apply;
    };
    void Apply(const Step& s, double now);
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<Release> releases_;
};
