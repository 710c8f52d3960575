/*
 * Steps small test worlds frame by frame and checks in which frame each timer fires, with which
 * parameter and repeat count, and what gets logged. Probe objects supply the callbacks and append
 * each call to one shared list, so a test that reads the list clears it first. The table cases run
 * a script before each step and compare the whole list afterwards. The other tests look inside the
 * service: carried time, keys, record reuse, destroyed targets, and the host object that drives
 * the timers across scene loads and worlds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Scripts/Common/Timers.h"

namespace {

struct Firing {
    int frame;
    std::string tag;
    // A timer added with an empty parameter is recorded as -1, so use other numbers for real
    // parameters.
    int param;   // -1: no parameter
    // Already lowered when the callback runs: a timer added with repeat 3 shows 2, 1, 0, so 0
    // marks the last firing of a counted timer. An unlimited timer shows the value it was added
    // with.
    int repeat;  // Timers::Repeat during the call
    bool operator==(const Firing&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Firing& f) {
    return os << "{frame " << f.frame << ", " << f.tag << ", param " << f.param << ", repeat " << f.repeat
              << "}";
}

// Shared by all probes and not emptied by a new TestWorld, hence the clear at the start of the
// tests that read it.
std::vector<Firing> g_firings;

class Probe : public Behaviour {
public:
    std::function<void(Probe&)> onFire;
    int fired = 0;
    // Records the call before running onFire, so the entry holds the frame and repeat count as
    // they were before the hook adds or removes timers. A parameter has to be an int, since
    // any_cast throws on another type.
    void OnTimer(const std::any& param) {
        ++fired;
        g_firings.push_back(
            {Time::frameCount(), name(), param.has_value() ? std::any_cast<int>(param) : -1, Timers::Repeat});
        if (onFire) onFire(*this);
    }
    // Records through OnTimer first, so the firing is in the list even though the call then fails.
    // As a different method it also makes a different timer key from cb().
    void Throwing(const std::any& param) {
        OnTimer(param);
        throw std::runtime_error("boom");
    }
    // Builds a new value on each call. Add, Remove and Exists still find the same timer, because
    // they go by object and method.
    TimerCallback cb() { return TimerCallback(this, &Probe::OnTimer); }
};

Probe& MakeProbe(const std::string& name) { return GameObject::Create(name).AddComponent<Probe>(); }

std::vector<std::string> WarningsAndErrors() {
    std::vector<std::string> out;
    // Info lines are skipped, so a case only has to list the warnings and errors it expects, in
    // the order they were logged.
    for (const Log::Line& l : Log::Captured())
        if (l.level != Log::Level::Info) out.push_back(l.text);
    return out;
}

struct TimerCase {
    const char* label;
    // Length of one frame. Most table cases use 0.25, which a float holds exactly, so four frames
    // make exactly one second.
    double frameSeconds;
    int frames;
    // Runs before frame f (1-based) is stepped.
    std::function<void(Probe& a, Probe& b, Timers& timers, int f)> script;
    std::vector<Firing> expected;
    std::vector<std::string> log = {};
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.label; }

class TimerCases : public testing::TestWithParam<TimerCase> {};

TEST_P(TimerCases, FireWhenDue) {
    const TimerCase& c = GetParam();
    g_firings.clear();
    // Has to stand before the probes, which are created in this world. Each case also gets a new
    // timer service with it, so no timer leaks into the next case.
    TestWorld world(c.frameSeconds);
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    for (int f = 1; f <= c.frames; ++f) {
        // Step number f runs frame f, so the f in a script and the frame in a Firing can be
        // compared directly.
        c.script(a, b, Timers::Inst(), f);
        world.Step();
    }
    // Timers due in the same update fire in no particular order.
    auto byFrame = [](const Firing& x, const Firing& y) {
        return std::tie(x.frame, x.tag) < std::tie(y.frame, y.tag);
    };
    // Only frame and tag take part in the order, which is enough as long as one probe fires at
    // most once per frame.
    std::ranges::sort(g_firings, byFrame);
    EXPECT_EQ(g_firings, c.expected) << c.label;
    EXPECT_EQ(WarningsAndErrors(), c.log) << c.label;
}

using Fs = std::vector<Firing>;

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerCases,
    testing::Values(
        // A timer joins at the end of the first update and counts from the next one.
        TimerCase{"once, a second later", 0.25, 8,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      // Added before frame 1, it joins at the end of that update and counts 0.25
                      // in each of frames 2 to 5, so one second is reached in frame 5.
                      if (f == 1) t.Add(1, 1, a.cb(), {});
                  },
                  Fs{{5, "a", -1, 0}}},
        TimerCase{"three firings with their parameter", 0.25, 12,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      // Half a second is two counted frames: 2 and 3, then 4 and 5, then 6 and 7.
                      if (f == 1) t.Add(0.5f, 3, a.cb(), 7);
                  },
                  Fs{{3, "a", 7, 2}, {5, "a", 7, 1}, {7, "a", 7, 0}}},
        TimerCase{"repeat 0 runs until removed", 0.25, 16,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) t.Add(1, 0, a.cb());
                      if (f == 14) t.Remove(a.cb());
                  },
                  Fs{{5, "a", -1, 0}, {9, "a", -1, 0}, {13, "a", -1, 0}}},
        TimerCase{"a negative repeat runs unlimited and keeps its value", 0.25, 13,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) t.Add(1, -5, a.cb());
                  },
                  Fs{{5, "a", -1, -5}, {9, "a", -1, -5}, {13, "a", -1, -5}}},
        TimerCase{"two adds before the first update keep the second's settings", 0.25, 10,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) {
                          t.Add(1, 1, a.cb());
                          // The second add replaces interval, repeat and parameter of the waiting
                          // timer instead of queueing another one, so the first firing comes after
                          // 0.5 s in frame 3 with parameter 3.
                          t.Add(0.5f, 2, a.cb(), 3);
                      }
                  },
                  Fs{{3, "a", 3, 1}, {5, "a", 3, 0}}},
        TimerCase{"adding again while it runs restarts the count", 0.25, 10,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      // By frame 3 the timer is active and has counted 0.25. The second add sets
                      // that back to zero, and as the timer need not join again, frame 3 counts
                      // already: frames 3 to 6 make one second.
                      if (f == 1 || f == 3) t.Add(1, 1, a.cb());
                  },
                  Fs{{6, "a", -1, 0}}},
        TimerCase{"a cancelled timer added again before its purge comes back from zero", 0.25, 10,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) t.Add(1, 0, a.cb());
                      if (f == 3) {
                          // Remove only cancels the active timer; its record is still there when
                          // Add comes, which revives it with no elapsed time and the new repeat of
                          // 1. It fires in frame 6, as after a plain restart.
                          t.Remove(a.cb());
                          t.Add(1, 1, a.cb());
                      }
                  },
                  Fs{{6, "a", -1, 0}}},
        TimerCase{"removed in the frame of its add", 0.25, 8,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) {
                          t.Add(1, 1, a.cb());
                          t.Remove(a.cb());
                      }
                  },
                  Fs{}},
        TimerCase{"time scale 0 halts every timer", 0.25, 20,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) {
                          Time::SetTimeScale(0);
                          t.Add(1, 1, a.cb());
                      }
                  },
                  Fs{}},
        TimerCase{"a pause only holds the count", 0.25, 16,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) t.Add(1, 1, a.cb());
                      // Frame 2 counted 0.25 and frames 3 to 9 count nothing. Frames 10 to 12 add
                      // the missing 0.75, so it fires in frame 12.
                      if (f == 3) Time::SetTimeScale(0);  // after one counted update
                      if (f == 10) Time::SetTimeScale(1);
                  },
                  Fs{{12, "a", -1, 0}}},
        TimerCase{"time scale 0.5 still counts real seconds", 0.25, 8,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f == 1) {
                          // Only a scale of 0 stops the count. At 0.5 the timer still gains 0.25
                          // per frame and fires in frame 5, as at full speed.
                          Time::SetTimeScale(0.5f);
                          t.Add(1, 1, a.cb());
                      }
                  },
                  Fs{{5, "a", -1, 0}}},
        TimerCase{"0.25 s frames fire a 0.1 s timer every update", 0.25, 5,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      // A frame two and a half intervals long gives one firing, not two: missed
                      // intervals are not made up.
                      if (f == 1) t.Add(0.1f, 0, a.cb());
                  },
                  Fs{{2, "a", -1, 0}, {3, "a", -1, 0}, {4, "a", -1, 0}, {5, "a", -1, 0}}},
        TimerCase{"0.06 s frames fire a 0.1 s timer in its second update", 0.06, 5,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      // Frame 2 counts 0.06 and frame 3 reaches 0.12, past 0.1. The same happens
                      // again in frames 4 and 5.
                      if (f == 1) t.Add(0.1f, 0, a.cb());
                  },
                  Fs{{3, "a", -1, 0}, {5, "a", -1, 0}}},
        TimerCase{"a throwing callback ends its timer, the others go on",
                  0.25,
                  8,
                  [](Probe& a, Probe& b, Timers& t, int f) {
                      if (f == 1) {
                          // The log names the interval and the repeat count left after this
                          // firing, 0.5 and 2, followed by the text of the exception. The two
                          // remaining firings of a never come, while b gets its three.
                          t.Add(0.5f, 3, TimerCallback(&a, &Probe::Throwing));
                          t.Add(0.5f, 3, b.cb());
                      }
                  },
                  Fs{{3, "a", -1, 2}, {3, "b", -1, 2}, {5, "b", -1, 1}, {7, "b", -1, 0}},
                  {"timer callback failed, 0.5,2", "boom"}},
        TimerCase{"a null callback is refused with a warning",
                  0.25,
                  4,
                  [](Probe&, Probe&, Timers& t, int f) {
                      if (f == 1) {
                          t.Add(2, 1, TimerCallback());
                          EXPECT_EQ(t.PendingCount(), 0u);
                      }
                  },
                  Fs{},
                  {"timer callback is null, 2,1"}},
        TimerCase{"a counted timer re-armed from its last firing keeps running", 0.25, 12,
                  [](Probe& a, Probe&, Timers& t, int f) {
                      if (f != 1) return;
                      t.Add(0.5f, 1, a.cb());
                      a.onFire = [](Probe& self) {
                          // Repeat is 0 on every firing here, since each add asks for a single
                          // one. The probe has counted the firing already, so it arms again after
                          // the first and second and stops at the third.
                          if (Timers::Repeat == 0 && self.fired < 3) Timers::Inst().Add(0.5f, 1, self.cb());
                      };
                  },
                  Fs{{3, "a", -1, 0}, {5, "a", -1, 0}, {7, "a", -1, 0}}},
        TimerCase{"a timer added inside a callback waits for the next update", 0.25, 8,
                  [](Probe& a, Probe& b, Timers& t, int f) {
                      if (f != 1) return;
                      t.Add(1, 1, a.cb());
                      Ref<Probe> other(&b);
                      // CallLater asks for no delay, yet b has to wait for the update after the
                      // one that is running: a fires in frame 5, b in frame 6.
                      a.onFire = [other](Probe&) { Timers::Inst().CallLater(other->cb(), 5); };
                  },
                  Fs{{5, "a", -1, 0}, {6, "b", 5, 0}}},
        TimerCase{"a callback may cancel another timer of the same update", 0.25, 10,
                  [](Probe& a, Probe& b, Timers& t, int f) {
                      if (f == 1) t.Add(1, 0, a.cb());
                      if (f == 2) t.Add(1, 0, b.cb());  // due one update after a
                      Ref<Probe> other(&b);
                      // Without this call b would fire in frame 6. The cancel in frame 5 takes
                      // hold before that, and removing b again in frame 9 does no harm.
                      a.onFire = [other](Probe&) { Timers::Inst().Remove(other->cb()); };
                  },
                  Fs{{5, "a", -1, 0}, {9, "a", -1, 0}}}),
    [](const testing::TestParamInfo<TimerCase>& info) { return "case" + std::to_string(info.index); });

TEST(Timers, CarriesAtMostThirtyMillisecondsOfOvershoot) {
    struct Case {
        double frame;
        float interval;
        int firstFiring;
        float carried;
    };
    // An overshoot of 0.02 is kept for the next round, while 0.04 and 0.15 are dropped to zero
    // instead of being cut to 0.03. For example, 0.25 - 0.23 leaves 0.02, but 0.25 - 0.21 leaves
    // nothing.
    for (const Case& c : {Case{0.06, 0.1f, 3, 0.02f}, Case{0.25, 0.1f, 2, 0.0f}, Case{0.25, 0.23f, 2, 0.02f},
                          Case{0.25, 0.21f, 2, 0.0f}}) {
        g_firings.clear();
        TestWorld world(c.frame);
        Probe& a = MakeProbe("a");
        // Repeat 0 keeps the timer alive after its first firing, so its record can still be read
        // below.
        Timers::Inst().Add(c.interval, 0, a.cb());
        while (g_firings.empty() && Time::frameCount() < 10) world.Step();
        ASSERT_EQ(g_firings.size(), 1u);
        EXPECT_EQ(g_firings[0].frame, c.firstFiring) << c.frame << " " << c.interval;
        // Read right after the step that fired, so Elapsed holds only what was carried over.
        EXPECT_NEAR(Timers::Inst().Record(a.cb())->Elapsed, c.carried, 1e-5) << c.frame << " " << c.interval;
    }
}

TEST(Timers, ExistsFollowsTheTimerAndItsKey) {
    g_firings.clear();
    TestWorld world(0.25);
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Timers& t = Timers::Inst();
    EXPECT_FALSE(t.Exists(a.cb()));
    t.Remove(a.cb());  // nothing to cancel
    t.Add(1, 1, a.cb());
    // Separately made values for the same method of the same object are the same key.
    EXPECT_TRUE(t.Exists(TimerCallback(&a, &Probe::OnTimer)));
    EXPECT_TRUE(t.Exists(TimerCallback(Ref<Probe>(&a), &Probe::OnTimer)));
    EXPECT_FALSE(t.Exists(b.cb()));
    // The same object with another method is another key.
    EXPECT_FALSE(t.Exists(TimerCallback(&a, &Probe::Throwing)));
    // Step 1 lets the timer join and steps 2 to 4 bring it to 0.75. It exists both while it waits
    // to join and while it counts, until the fifth step fires it.
    for (int f = 1; f <= 4; ++f) {
        world.Step();
        EXPECT_TRUE(t.Exists(a.cb())) << f;
    }
    world.Step();
    ASSERT_EQ(g_firings.size(), 1u);
    EXPECT_FALSE(t.Exists(a.cb()));

    t.Add(1, 0, b.cb());
    world.Step(2);
    EXPECT_TRUE(t.Exists(b.cb()));
    // Exists turns false at once, without a step in between to purge the record.
    t.Remove(b.cb());
    EXPECT_FALSE(t.Exists(b.cb()));
}

TEST(Timers, RecordsAreRecycled) {
    TestWorld world(0.25);
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Timers& t = Timers::Inst();
    t.Add(0.25f, 1, a.cb());
    // The pool starts empty, so this first record was newly made and not taken from it.
    EXPECT_EQ(t.PoolSize(), 0u);
    world.Step(2);  // joins, fires, purged
    EXPECT_EQ(t.ActiveCount(), 0u);
    EXPECT_EQ(t.PoolSize(), 1u);
    t.Add(1, 1, b.cb());
    // The new timer took the record the finished one had given back.
    EXPECT_EQ(t.PoolSize(), 0u);
    t.Remove(b.cb());  // still pending: straight back
    EXPECT_EQ(t.PoolSize(), 1u);
    EXPECT_EQ(t.PendingCount(), 0u);
}

TEST(Timers, TimerOfADestroyedTargetEndsQuietly) {
    g_firings.clear();
    TestWorld world(0.25);
    Probe& a = MakeProbe("a");
    Timers& t = Timers::Inst();
    t.Add(0.5f, 0, a.cb());
    world.Step(2);
    // After two steps the timer stands at 0.25, so the next step makes it due while its target is
    // still there. From then on it has to drop out without a firing or a warning.
    Destroy(a.gameObject());
    world.Step();  // the object lives to the end of this frame, and its timer is due in it
    EXPECT_EQ(g_firings.size(), 1u);
    g_firings.clear();
    world.Step(6);
    EXPECT_TRUE(g_firings.empty());
    EXPECT_EQ(t.ActiveCount(), 0u);
    EXPECT_TRUE(WarningsAndErrors().empty());
}

int CountHosts(const World& world) {
    int n = 0;
    // A host marked for destruction can still be in the list, so it is not counted.
    for (const auto& o : world.objects())
        if (o->name == "[Timers]" && !o->destroyPending()) ++n;
    return n;
}

TEST(TimersHost, HiddenAndKeptAcrossSceneLoads) {
    g_firings.clear();
    SceneManager::Register("timers-test-scene", [] { GameObject::Create("scenery"); });
    TestWorld world(0.25);
    Timers& t = Timers::Inst();
    EXPECT_EQ(&Timers::Inst(), &t);
    GameObject* host = t.host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->name, "[Timers]");
    EXPECT_TRUE(host->hidden);
    EXPECT_TRUE(host->activeSelf());
    EXPECT_TRUE(host->dontDestroyOnLoad());
    EXPECT_NE(host->GetComponent<TimersEngine>(), nullptr);

    Probe& a = MakeProbe("a");
    // The probe has to survive the scene load like the host; otherwise its timer would end with
    // it.
    DontDestroyOnLoad(a.gameObject());
    t.Add(1, 1, a.cb());
    world.Step(2);
    // Loaded with 0.25 counted. The service, its host and the running timer all have to carry on,
    // so that the single firing comes within the four steps that follow.
    ASSERT_TRUE(SceneManager::LoadNow(world, "timers-test-scene"));
    EXPECT_EQ(Timers::Existing(), &t);
    EXPECT_EQ(t.host(), host);
    world.Step(4);
    EXPECT_EQ(g_firings.size(), 1u);
    EXPECT_EQ(CountHosts(world), 1);
    SceneManager::Unregister("timers-test-scene");
}

TEST(TimersHost, AFreshWorldGetsAFreshService) {
    g_firings.clear();
    {
        TestWorld first(0.25);
        Probe& a = MakeProbe("a");
        Timers::Inst().Add(1, 0, a.cb());
        first.Step(2);
    }
    // Existing() only looks, while Inst() creates. The service ended with its world, and the
    // second world has none until someone asks for it.
    EXPECT_EQ(Timers::Existing(), nullptr);
    TestWorld second(0.25);
    EXPECT_EQ(Timers::Existing(), nullptr);
    Timers& t = Timers::Inst();
    EXPECT_EQ(t.ActiveCount(), 0u);
    EXPECT_EQ(CountHosts(second), 1);
    Probe& b = MakeProbe("b");
    t.Add(0.5f, 1, b.cb());
    // Frame numbers start again with the new world: b joins in frame 1 and fires in frame 3. The
    // unlimited timer of the first world must not appear.
    second.Step(3);
    EXPECT_EQ(g_firings, (Fs{{3, "b", -1, 0}}));
}

TEST(TimersHost, AWorldMadeInsideAnotherLeavesOneDriverBehind) {
    g_firings.clear();
    TestWorld outer(0.25);
    Timers::Inst();
    {
        TestWorld inner(0.25);
        // Makes a service for the inner world, which takes the place of the outer one. When the
        // inner world ends, the outer world still holds its old host.
        Timers::Inst();
        EXPECT_EQ(CountHosts(inner), 1);
    }
    outer.Step();  // the outer world's old host finds itself replaced and goes
    Probe& a = MakeProbe("a");
    Timers::Inst().Add(0.25f, 0, a.cb());
    // The first of these steps lets the timer join, and the other three fire it once each.
    outer.Step(4);
    EXPECT_EQ(CountHosts(outer), 1);
    // One firing per update: a second driver would double them.
    EXPECT_EQ(g_firings.size(), 3u);
}

}  // namespace
