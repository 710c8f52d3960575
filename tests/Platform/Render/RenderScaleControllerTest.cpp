// The automatic render scale against frame-time patterns: slow frames whose cost is in the pixels step
// it down to the floor, fast ones back up to 1, a hitch does nothing, loads whose cost follows the
// scale settle without going back and forth, and a step down that does not pay is taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/Render/RenderScaleController.h"

namespace {

constexpr double kMs = 1e-3;

// Frame time from the frame's number and the scale it was drawn at.
using Load = std::function<double(int frame, float scale)>;

struct Phase {
    int frames;
    Load load;
};

// A frame of `cpu` ms plus `pixels` ms at full scale, the latter shrinking with the area.
Load Costs(double cpu, double pixels) {
    return [=](int, float s) { return (cpu + pixels * double(s) * double(s)) * kMs; };
}
// As Costs, plus `stretch` ms whenever the scale is below 1: the smaller picture drawn over the window.
Load CostsWithStretch(double cpu, double pixels, double stretch) {
    return [=](int f, float s) { return Costs(cpu, pixels)(f, s) + (s < 1 ? stretch * kMs : 0); };
}
Load Steady(double ms) { return Costs(ms, 0); }
// As Costs, on a shared machine whose speed moves by up to ±`swing` from one stretch of 16 frames
// (about a quarter of a second) to the next.
Load CostsOnABusyMachine(double cpu, double pixels, double swing) {
    return [=](int f, float s) {
        uint32_t h = uint32_t(f / 16) * 2654435761u;
        h ^= h >> 15;
        const double noise = double(h % 2001) / 1000.0 - 1.0;  // −1 … 1
        return Costs(cpu, pixels)(f, s) * (1 + swing * noise);
    };
}

struct Case {
    std::string name;
    std::vector<Phase> phases;
    float finalScale;
    float lowest;      // the lowest scale it reaches
    int maxReversals;  // changes of direction (down then up counts one)
    // How far final and lowest may be off: where a window's mix of long and short frames decides
    // between two neighbouring steps.
    float slack = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Trace {
    float finalScale = 0, lowest = 1, highest = 0, largestStep = 0;
    int reversals = 0;
};

Trace Play(const Case& c) {
    RenderScaleController controller;
    Trace t;
    float scale = controller.scale();
    int direction = 0, frame = 0;
    for (const Phase& p : c.phases)
        for (int i = 0; i < p.frames; ++i, ++frame) {
            const float next = controller.Frame(p.load(frame, scale));
            if (next != scale) {
                const int d = next < scale ? -1 : 1;
                if (direction != 0 && d != direction) ++t.reversals;
                direction = d;
                t.largestStep = std::max(t.largestStep, std::fabs(next - scale));
            }
            scale = next;
            t.lowest = std::min(t.lowest, scale);
            t.highest = std::max(t.highest, scale);
        }
    t.finalScale = scale;
    return t;
}

class RenderScaleControllerTable : public testing::TestWithParam<Case> {};

TEST_P(RenderScaleControllerTable, FollowsTheLoad) {
    const Case& c = GetParam();
    const RenderScaleController::Tuning tuning;
    const Trace t = Play(c);
    EXPECT_NEAR(t.finalScale, c.finalScale, c.slack + 1e-4);
    EXPECT_NEAR(t.lowest, c.lowest, c.slack + 1e-4);
    EXPECT_LE(t.reversals, c.maxReversals);
    EXPECT_GE(t.lowest, tuning.floor - 1e-4f);
    EXPECT_LE(t.highest, tuning.ceiling + 1e-4f);
    EXPECT_LE(t.largestStep, tuning.bigStep + 1e-4f);
}

// 60 s at 60 fps is 3600 frames; each case runs long enough for the scale to have settled.
INSTANTIATE_TEST_SUITE_P(
    Loads, RenderScaleControllerTable,
    testing::Values(
        // Slow frames of pixels: down step by step, and no lower than the floor.
        Case{"SlowFramesOfPixelsStepDownToTheFloor", {{1200, Costs(4, 40)}}, 0.6f, 0.6f, 0},
        // Frames that stay slow whatever the scale: one step tried and taken back, and (30 s on) once more.
        Case{"SlowFramesWhateverTheScaleKeepFullScale", {{1200, Steady(25)}}, 1.0f, 0.9f, 3},
        Case{"JustOverTheTargetWhateverTheScaleKeepsFullScale", {{1200, Steady(17.5)}}, 1.0f, 0.95f, 3},
        // A software rasteriser: what the smaller picture saves, stretching it over the window costs.
        Case{"AStretchThatCostsWhatItSavesIsTakenBack", {{1800, CostsWithStretch(6, 12, 5)}}, 1.0f, 0.95f, 3},
        // Where stretching costs less than it saves, the scale goes down all the same: 2 ms of stretch
        // against 24 ms of pixels settles at 0.7 (17.5 ms at 0.75 is over the target).
        Case{"AStretchCheaperThanItsSavingStillStepsDown",
             {{3600, CostsWithStretch(2, 24, 2)}},
             0.7f,
             0.7f,
             0},
        // After a slow stretch, room again: back up to 1, once.
        Case{"FastFramesRaiseItBackToOne", {{600, Costs(4, 40)}, {1500, Steady(8)}}, 1.0f, 0.6f, 1},
        // One hitch of half a second among frames that keep to the target.
        Case{"ASingleSpikeDoesNothing",
             {{100, Steady(15)}, {1, Steady(500)}, {600, Steady(15)}},
             1.0f,
             1.0f,
             0},
        Case{"ASpikeEveryFewSecondsDoesNothing",
             {{3000, [](int f, float) { return (f % 200 == 199 ? 250 : 15) * kMs; }}},
             1.0f,
             1.0f,
             0},
        // Long and short frames in turn, their cost following the scale: it finds a scale and keeps it.
        Case{"AlternatingFramesDoNotPump",
             {{3600, [](int f, float s) { return ((f % 2 ? 4.0 : 16.0) + 8.0 * double(s * s)) * kMs; }}},
             0.9f,
             0.9f,
             0,
             0.05f},
        // The same on a busy machine, its speed moving by up to ±12 % every quarter second: steps
        // that pay are not mistaken for steps that do not, and it gets as far down.
        Case{"APixelBoundLoadOnABusyMachineStillStepsDown",
             {{3600, CostsOnABusyMachine(10, 12, 0.12)}},
             0.7f,
             0.7f,
             2,
             0.05f},
        // Swings of up to ±25 %: one quarter second that happens to run fast is no reason to step up,
        // nor one that runs slow to step down. It wanders, but between 0.7 and 0.8 once down, and
        // turns back at most about once every 5 s (judged on one window alone it turned 24 times).
        Case{"APixelBoundLoadOnAVeryBusyMachineWandersLittle",
             {{3600, CostsOnABusyMachine(4, 20, 0.25)}},
             0.75f,
             0.7f,
             12,
             0.05f},
        // A frame mostly of pixels: 4 ms of work and 20 ms of pixels at full scale settle at 0.8
        // (16.8 ms), as 0.85 would be over the target.
        Case{"APixelBoundLoadSettlesAndStays", {{3600, Costs(4, 20)}}, 0.8f, 0.8f, 0},
        // Frames paced by a 60 Hz display, a little jitter either way: nothing to do.
        Case{"FramesAtTheDisplaysRefreshHold",
             {{3600, [](int f, float) { return (1000.0 / 60.0 + (f % 2 ? 0.15 : -0.15)) * kMs; }}},
             1.0f,
             1.0f,
             0},
        // Just under the target at full scale: nothing to do.
        Case{"FramesWithinTheTargetKeepFullScale",
             {{3600, [](int f, float s) { return (3.0 + 11.5 * double(s * s) + (f % 3) * 0.8) * kMs; }}},
             1.0f,
             1.0f,
             0},
        // The load grows and shrinks: down while heavy, up once light, down again.
        Case{"AHeavyStretchInTheMiddleComesAndGoes",
             {{600, Costs(3, 10)}, {900, Costs(4, 32)}, {900, Costs(3, 10)}},
             1.0f,
             0.6f,
             1}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(RenderScaleController, FramesOfNoLengthAreSkipped) {
    RenderScaleController c;
    for (double bad : {0.0, -0.016, std::nan(""), double(INFINITY)})
        for (int i = 0; i < 100; ++i) c.Frame(bad);
    EXPECT_EQ(c.scale(), 1.0f);
    EXPECT_EQ(c.judged(), 0.0);
}

TEST(RenderScaleController, FramesRightAfterAChangeAreNotJudged) {
    RenderScaleController c;
    // Long enough to judge one window and step down.
    while (c.scale() == 1.0f) c.Frame(30 * kMs);
    const float after = c.scale();
    const double judged = c.judged();
    // Slow frames for less than the settle time: still the same scale, nothing judged anew.
    const int settleFrames = int(c.tuning().settleSeconds / (30 * kMs)) - 1;
    for (int i = 0; i < settleFrames; ++i) c.Frame(30 * kMs);
    EXPECT_EQ(c.scale(), after);
    EXPECT_EQ(c.judged(), judged);
}

TEST(RenderScaleController, AStepDownThatDoesNotPayIsTakenBackAndNotTriedUntilTheHoldEnds) {
    RenderScaleController c;
    const double frame = 25 * kMs;  // the same whatever the scale
    while (c.scale() == 1.0f) c.Frame(frame);
    ASSERT_LT(c.scale(), 1.0f);
    while (c.scale() < 1.0f) c.Frame(frame);
    EXPECT_TRUE(c.holding());
    // Still slow, but the scale holds for the hold's length...
    const int holdFrames = int(c.tuning().holdSeconds / frame) - 2;
    for (int i = 0; i < holdFrames; ++i) ASSERT_EQ(c.Frame(frame), 1.0f) << "frame " << i;
    // ...and then a step down is tried again.
    for (int i = 0; i < 100 && c.scale() == 1.0f; ++i) c.Frame(frame);
    EXPECT_LT(c.scale(), 1.0f);
    EXPECT_FALSE(c.holding());
}

TEST(RenderScaleController, ResetStartsOverAtFullScale) {
    RenderScaleController c;
    for (int i = 0; i < 600; ++i) c.Frame(30 * kMs * double(c.scale() * c.scale()));
    ASSERT_LT(c.scale(), 1.0f);
    c.Reset();
    EXPECT_EQ(c.scale(), 1.0f);
    EXPECT_EQ(c.judged(), 0.0);
    EXPECT_FALSE(c.holding());
}

}  // namespace
