#include "Platform/Render/RenderScaleController.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kMaxWindow = 512;
constexpr float kSlack = 1e-4f;  // scales this close are the same one

// Scales sit on the step's grid, so a run of steps down and up lands on the same values.
float OnGrid(float scale, float step) { return std::round(scale / step) * step; }
}  // namespace

RenderScaleController::RenderScaleController() : RenderScaleController(Tuning{}) {}

RenderScaleController::RenderScaleController(Tuning tuning) : tuning_(tuning), scale_(tuning.ceiling) {
    window_.reserve(kMaxWindow);
}

void RenderScaleController::Reset() {
    scale_ = tuning_.ceiling;
    window_.clear();
    windowSeconds_ = 0;
    settle_ = 0;
    judged_ = 0;
    trialFrom_ = 0;
    trialJudged_ = 0;
    trialSum_ = 0;
    trialWindows_ = 0;
    previous_ = 0;
    previousAt_ = 0;
    hold_ = 0;
}

float RenderScaleController::Frame(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return scale_;
    hold_ = std::max(0.0, hold_ - seconds);
    if (settle_ > 0) {
        settle_ -= seconds;
        return scale_;
    }
    window_.push_back(seconds);
    windowSeconds_ += seconds;
    const bool full = window_.size() >= kMaxWindow || (windowSeconds_ >= tuning_.windowSeconds &&
                                                       int(window_.size()) >= tuning_.windowFrames);
    if (full) Judge();
    return scale_;
}

void RenderScaleController::Judge() {
    std::sort(window_.begin(), window_.end());
    const size_t n = window_.size(), from = n / 4, to = std::max(from + 1, n - n / 4);
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += window_[i];
    judged_ = sum / double(to - from);
    window_.clear();
    windowSeconds_ = 0;
    // One window alone says as much about a shared machine's moods as about the scale, so where the
    // window before was at this scale too the two decide together: their mean whether to step down,
    // the dearer of them whether there is room to step up, and what a step down is measured against
    // their mean, or this window when it is the dearer, as when the load has just grown.
    const bool twice = std::fabs(previousAt_ - scale_) < kSlack;
    const double mean = twice ? (judged_ + previous_) / 2 : judged_;
    const double dearer = twice ? std::max(judged_, previous_) : judged_;
    const double here = std::max(judged_, mean);
    previous_ = judged_;
    previousAt_ = scale_;

    // The windows after a step down tell together whether it paid.
    if (trialFrom_ > 0) {
        trialSum_ += judged_;
        if (++trialWindows_ < tuning_.trialWindows) return;
        const double after = trialSum_ / double(trialWindows_);
        const float from = trialFrom_;
        trialFrom_ = 0;
        trialSum_ = 0;
        trialWindows_ = 0;
        if (after > trialJudged_ * (1 - tuning_.minGain)) {
            hold_ = tuning_.holdSeconds;
            Change(from);
            return;
        }
    }

    const double target = tuning_.targetSeconds;
    if (mean > target * tuning_.lowerOver && scale_ > tuning_.floor + kSlack) {
        if (hold_ > 0) return;
        const float step = mean > target * tuning_.farOver ? tuning_.bigStep : tuning_.step;
        trialFrom_ = scale_;
        trialJudged_ = here;
        Change(std::max(tuning_.floor, OnGrid(scale_ - step, tuning_.step)));
        return;
    }
    if (scale_ >= tuning_.ceiling - kSlack || !twice) return;
    // As if the whole frame were pixels: the cost grows with the area, which overstates it and so
    // keeps a step up from overshooting.
    const float up = std::min(tuning_.ceiling, OnGrid(scale_ + tuning_.step, tuning_.step));
    const double grown = dearer * double(up / scale_) * double(up / scale_);
    if (grown < target * tuning_.raiseMargin) Change(up);
}

void RenderScaleController::Change(float to) {
    if (std::fabs(to - scale_) < kSlack) return;
    scale_ = to;
    settle_ = tuning_.settleSeconds;
}
