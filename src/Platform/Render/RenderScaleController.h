#pragma once
// The automatic render scale: frame times in, the 3D pass's scale out. It judges windows of frames by
// their middle half (so one hitch counts for nothing), steps down while frames run longer than the
// target and up only when the next step up is expected to keep within it, and ignores the frames
// just after a change, which still carry the old cost. Between the two thresholds it holds, so it
// does not pump. A step down that does not make frames cheaper (over a few windows on either side
// of it, so a busy machine's swings are not taken for the scale's effect) is taken back, and no
// step down is tried again for a while: where the cost is not in the pixels (or stretching the
// smaller picture over the window costs what it saves) a lower scale only blurs.
#include <vector>

class RenderScaleController {
public:
    struct Tuning {
        double targetSeconds = 1.0 / 60.0;
        // Windows longer than this share of the target step down: a little over 1, so frames paced
        // by a 60 Hz display's vertical sync (the target, give or take its jitter) hold.
        double lowerOver = 1.02;
        // A step up is taken only when the frame, grown by the pixels it adds, would stay under this
        // share of the target.
        double raiseMargin = 0.9;
        // Windows this far over the target take the larger step down.
        double farOver = 1.3;
        double windowSeconds = 0.25;
        int windowFrames = 8;  // at least, so a window of a few long frames is not judged alone
        double settleSeconds = 0.25;
        float step = 0.05f;
        float bigStep = 0.1f;
        float floor = 0.6f;
        float ceiling = 1.0f;
        // A step down must make the frames of this many windows after it (the first of them past the
        // settle time)...
        int trialWindows = 3;
        // ...at least this share cheaper than the last two before it, to be kept...
        double minGain = 0.01;
        // ...or it is taken back, and the scale stays at least where it was for this long.
        double holdSeconds = 30;
    };

    RenderScaleController();
    explicit RenderScaleController(Tuning tuning);
    RenderScaleController(const RenderScaleController&) = delete;
    RenderScaleController& operator=(const RenderScaleController&) = delete;

    // One frame's length in seconds (zero, negative or not finite ones are skipped); the scale for the
    // next frame.
    float Frame(double seconds);
    float scale() const { return scale_; }
    // The middle-half mean of the last window judged; 0 before the first.
    double judged() const { return judged_; }
    // True while a step down that did not pay keeps the scale from going lower.
    bool holding() const { return hold_ > 0; }
    // Starts over at the ceiling (a new scene, a resized window).
    void Reset();
    const Tuning& tuning() const { return tuning_; }

private:
    void Judge();
    void Change(float to);

    Tuning tuning_;
    float scale_;
    std::vector<double> window_;  // reserved once: no allocation in steady frames
    double windowSeconds_ = 0;
    double settle_ = 0;
    double judged_ = 0;
    // The step down on trial: where it came from and how long frames were there (0: none on trial),
    // and the windows judged since.
    float trialFrom_ = 0;
    double trialJudged_ = 0;
    double trialSum_ = 0;
    int trialWindows_ = 0;
    // The window judged before, and the scale it was at.
    double previous_ = 0;
    float previousAt_ = 0;
    double hold_ = 0;  // seconds left before a step down may be tried again
};
