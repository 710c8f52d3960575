#pragma once
// Recording and replaying a run. Recording (--record FILE): every frame's time step and input, and
// a digest of the game's state (scene and saved preferences) every few frames. Replaying (--script
// with a recording): the recorded frame times drive the loop, the run ends with the recording, and
// the first digest that differs is reported with its frame.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Input/InputRecorder.h"

class InputScript;
class World;

class Replay {
public:
    Replay(std::optional<std::string> recordPath, const InputScript* script);

    // The time step of the frame about to run: the recorded one when replaying.
    double FrameTime(long long frame, double otherwise) const;
    // Whether a replay has played every recorded frame.
    bool Ended(long long frame) const;
    void BeforeFrame(double dt);
    void AfterFrame(const World& world);
    // Writes the recording; 1 when it cannot be written, 3 when the replay diverged, else 0.
    int Finish(const World& world);

    bool diverged() const { return diverged_; }
    static std::string Digest(const World& world);

private:
    std::optional<std::string> recordPath_;
    std::unique_ptr<InputRecorder> recorder_;
    std::vector<double> frameTimes_;
    std::map<long long, std::string> checks_;
    long long frame_ = -1, lastMatched_ = -1;
    bool diverged_ = false;
};
