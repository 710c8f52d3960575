#pragma once
// Scripted input for headless runs, tests and bug reports (--script FILE):
//   {"steps": [{"at": 1.5, "click": "/Canvas/Main/btnPause"},
//              {"at": 2, "pointer": "down", "pos": [900, 400]}, {"at": 5, "pointer": "up"},
//              {"at": 6, "key": "Insert"}, {"at": 7, "key": "A", "hold": 0.5},
//              {"at": 8, "touch": "down", "id": 1, "pos": [200, 150]}]}
// `at` is seconds since the start; positions are pixels of a 1280×720 screen, origin bottom left
// (scaled when the screen is another size). `click` presses over the object's centre and releases
// on the next frame; a key without `hold` is released on the next frame too.
// Recordings (--record) extend the format so that a replay is exact:
//   {"frames": [0.016, 0.021, …],                      each frame's time step, in order
//    "checks": [{"frame": 29, "digest": "…"}, …],       the game's state after those frames
//    "steps": [{"at": 0, "frame": 0, "window": [1280, 720]},
//              {"at": 0.5, "frame": 30, "key": "A", "state": "down"},   held until its "up"
//              {"at": 0.6, "frame": 36, "pointer": "down", "button": 0, "pixels": [10.5, 20]},
//              {"at": 0.7, "frame": 42, "stick": [0.5, -1]},
//              {"at": 0.8, "frame": 48, "pad": "A", "state": "down"}]}     a gamepad button
// A step with `frame` is played at that frame (counted from 0) rather than at its time; `pixels`
// are the screen's own pixels, not scaled; `window` sets the screen's size, or is "fullscreen" or
// "windowed" (as F11 would).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Math/Math.h"

class GameObject;

class InputScript {
public:
    struct Step {
        double at = 0;
        enum class Kind { Click, Pointer, Key, Touch, Stick, Window, Pad } kind = Kind::Key;
        std::string target;  // click: object path; key: key name; pad: gamepad button name
        std::string action;  // pointer/touch: down, move, up
        std::optional<Vector2> pos;
        double hold = 0;   // key: seconds held
        long long id = 0;  // touch finger
        std::optional<long long> frame;
        std::optional<bool> down;        // key: pressed or released, and kept so
        int button = 0;                  // pointer
        bool pixels = false;             // pos is in the screen's own pixels
        Vector2 size;                    // window: width and height; stick: the stick
        std::optional<bool> fullscreen;  // window: "fullscreen" or "windowed" rather than a size
    };
    struct Check {
        long long frame = 0;
        std::string digest;
    };

    // False with a one-line reason (naming the step) when the script is malformed.
    bool Parse(const nlohmann::json& j, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);

    // Applies every step that is due at `seconds` (and releases that are due).
    void Play(double seconds);
    bool finished() const { return next_ >= steps_.size() && releases_.empty(); }
    const std::vector<Step>& steps() const { return steps_; }
    // A recording's frame times and state checks (empty for a hand-written script).
    const std::vector<double>& frameTimes() const { return frameTimes_; }
    const std::vector<Check>& checks() const { return checks_; }
    // What a `window` step does with a real window; without one it sets Screen's size and flag alone.
    using WindowHandler = std::function<void(const Step& step)>;
    static void SetWindowHandler(WindowHandler handler);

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
    bool Due(const Step& s, double now) const;
    std::vector<Step> steps_;
    std::vector<double> frameTimes_;
    std::vector<Check> checks_;
    size_t next_ = 0;
    long long frame_ = -1;  // the frame being played
    std::vector<Release> releases_;
};
