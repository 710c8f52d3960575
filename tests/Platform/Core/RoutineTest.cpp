/*
 * Checks the coroutines that a behaviour runs: when they begin, in which frame they resume and
 * what ends them. Runner's routines write their progress to its trace while TestWorld steps the
 * clock. Local objects count themselves in a Probe, and together with the world's routine count
 * this shows whether a finished or stopped coroutine was really freed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/Time.h"
#include "TestWorld.h"

namespace {

struct Probe {
    int alive = 0;  // locals that are still constructed
};

// Its destructor runs when the coroutine ends and also when a suspended one is destroyed, so a
// count back at 0 means that the coroutine's frame is gone.
struct Local {
    Probe* p;
    explicit Local(Probe* probe) : p(probe) { ++p->alive; }
    ~Local() { --p->alive; }
};

class Runner : public Behaviour {
public:
    std::vector<std::string> trace;
    Probe probe;

    Routine Waits(float s) {
        Local guard(&probe);
        trace.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(s);
        trace.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            trace.push_back("tick@" + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
    }
    Routine Child() {
        trace.push_back("child begins");
        co_await WaitForSeconds(0.1f);
        trace.push_back("child ends");
    }
    Routine Parent() {
        trace.push_back("parent begins");
        // The child begins within the same call, and the parent goes on only after the child has
        // ended.
        co_await Child();
        trace.push_back("parent resumes");
    }
    Routine StartsAnother() {
        StartRoutine(Waits(0.05f));
        // Makes the function a coroutine; without a co_ keyword the body would be a plain function
        // that returns no Routine. The routine started above goes on after this one has ended.
        co_return;
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

Runner& MakeRunner() { return GameObject::Create("runner").AddComponent<Runner>(); }

TEST(Routines, RunSynchronouslyToTheFirstWait) {
    TestWorld world(0.1);
    Runner& r = MakeRunner();
    r.StartRoutine(r.Waits(0.25f));
    EXPECT_EQ(r.trace, std::vector<std::string>{"begin@0"});
    world.Step(2);  // clock 0.2
    EXPECT_EQ(r.trace.size(), 1u);
    world.Step(1);  // clock 0.3: the first frame at or after the deadline
    EXPECT_EQ(r.trace, (std::vector<std::string>{"begin@0", "end@3"}));
    EXPECT_EQ(r.probe.alive, 0);
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, HaltWhileTheTimeScaleIsZero) {
    TestWorld world(0.1);
    Runner& r = MakeRunner();
    r.StartRoutine(r.Waits(0.15f));
    // The deadline is 0.15 on the game clock, which stands still for ten frames. It then reaches
    // 0.1 in frame 11 and 0.2 in frame 12, hence end@12.
    Time::SetTimeScale(0);
    world.Step(10);
    EXPECT_EQ(r.trace.size(), 1u);
    Time::SetTimeScale(1);
    world.Step(2);
    EXPECT_EQ(r.trace.back(), "end@12");
}

TEST(Routines, NextFrameResumesEveryFrameEvenWhenPaused) {
    TestWorld world;
    Runner& r = MakeRunner();
    Time::SetTimeScale(0);
    r.StartRoutine(r.Frames());
    // The third step resumes the routine after its last tick and only ends the loop, so there is
    // no tick@3.
    world.Step(3);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"tick@0", "tick@1", "tick@2"}));
}

TEST(Routines, EndWithTheirOwnerAndFreeTheirFrames) {
    struct Case {
        const char* label;
        void (*end)(Runner&);
    };
    const Case cases[] = {
        {"destroyed", [](Runner& r) { Destroy(r.gameObject()); }},
        {"deactivated", [](Runner& r) { r.gameObject().SetActive(false); }},
        {"stopped", [](Runner& r) { r.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        TestWorld world(0.1);
        Runner& r = MakeRunner();
        Ref<Runner> alive(&r);
        static Probe probe;  // outlives the runner, so a destroyed owner's locals can be counted
        // The static is shared by the three cases, so each starts its count afresh.
        probe.alive = 0;
        // Takes the runner as a parameter and captures nothing: a coroutine keeps its parameters
        // in its frame, but not the closure it was called on.
        auto routine = [](Runner& self) -> Routine {
            Local guard(&probe);
            co_await WaitForSeconds(0.5f);
            self.trace.push_back("finished");
        };
        r.StartRoutine(routine(r));
        world.Step(1);
        EXPECT_EQ(probe.alive, 1) << c.label;
        c.end(r);
        // Far enough to pass the 0.5 s deadline, so a routine that had survived would have written
        // "finished".
        world.Step(10);
        EXPECT_EQ(world.RoutineCount(), 0u) << c.label;
        EXPECT_EQ(probe.alive, 0) << c.label << ": the frame's locals are gone";
        // False once the runner has been destroyed, so its trace is read only in the other two
        // cases.
        if (alive) {
            EXPECT_TRUE(alive->trace.empty()) << c.label;
        }
    }
}

TEST(Routines, AwaitingAnotherRoutineRunsItToItsEnd) {
    TestWorld world(0.05);
    Runner& r = MakeRunner();
    r.StartRoutine(r.Parent());
    EXPECT_EQ(r.trace, (std::vector<std::string>{"parent begins", "child begins"}));
    // The clock reaches 0.1 in the second frame; the child ends and the parent resumes in that
    // same frame.
    world.Step(2);
    EXPECT_EQ(r.trace,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST(Routines, ARoutineMayStartAnother) {
    TestWorld world(0.05);
    Runner& r = MakeRunner();
    r.StartRoutine(r.StartsAnother());
    world.Step(1);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"begin@0", "end@1"}));
}

TEST(Routines, AThrowingRoutineIsLoggedAndEnds) {
    TestWorld world;
    Runner& r = MakeRunner();
    r.StartRoutine(r.Throws());
    world.Step(3);
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Exception in Runner.routine on /runner: routine failed"));
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    TestWorld world;
    Runner& r = MakeRunner();
    r.gameObject().SetActive(false);
    EXPECT_FALSE(r.StartRoutine(r.Waits(1)));
    // The coroutine is created before StartRoutine can refuse it; the count shows that no local of
    // it is left alive.
    EXPECT_EQ(r.probe.alive, 0);
}

}  // namespace
