#pragma once
// Records a run's input as it takes effect, frame by frame, with each frame's time step and the
// screen's size, in the input script format (see InputScript.h): played back with the same seed, the
// recording gives the same run. The program's loop numbers the frames; the input system reports the
// screen once its events are read.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Input/Input.h"

class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The next frame starts and will last dt seconds.
    void BeginFrame(double dt);
    // The screen's size and fullscreen flag this frame (recorded when they change).
    void NoteScreen(int width, int height, bool fullscreen);
    // The game's state after the current frame, for the replay to compare.
    void AddCheck(std::string digest);
    long long frame() const { return frame_; }

    nlohmann::json ToJson() const;
    // False with the reason when the file cannot be written.
    bool Save(const std::string& path, std::string* error) const;

    // The recorder of this run, if any (the input system reports the screen to it).
    static InputRecorder* active();

private:
    void Note(const InputEvent& e);
    void Add(nlohmann::json step);
    long long frame_ = -1;
    double at_ = 0, nextAt_ = 0;
    std::vector<double> frameTimes_;
    nlohmann::json steps_ = nlohmann::json::array();
    nlohmann::json checks_ = nlohmann::json::array();
    std::optional<std::pair<int, int>> screen_;
    bool fullscreen_ = false;
    std::optional<Vector2> stick_;
};
