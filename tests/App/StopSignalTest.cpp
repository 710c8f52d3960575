// SIGTERM and SIGINT end a run the way its time limit would: the frame finishes, the saves are
// closed, the log is complete and the exit code is 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "OutbreakProcess.h"
#include "Platform/Core/StopSignals.h"

namespace {

using namespace std::chrono_literals;

// The name reaches the printer, OutbreakProcess and the generated test name, so it must be unique
// in the list and hold only letters, digits or underscores.
struct StopCase {
    const char* name;
    int signal;
    bool headless;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopSignal : public testing::TestWithParam<StopCase> {};

TEST_P(StopSignal, EndsTheRunWithItsWritesSavedAndExitCodeZero) {
    const StopCase& c = GetParam();
    // A windowed run needs a display, so that case is skipped where DISPLAY is unset; the headless
    // cases don't look at it.
    if (!c.headless && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    OutbreakProcess game(c.name);
    // The time limit is set far out so that the signal is what ends the run.
    std::vector<std::string> args = {"--autoplay", "--scene",   "game0",  "--seed",
                                     "7",          "--seconds", "100000", "--dump-prefs"};
    if (c.headless) args.insert(args.begin(), "--headless");
    ASSERT_TRUE(game.Start(args));
    // The day manager stores the day on its first frame: from then on the game is under way.
    ASSERT_TRUE(
        game.WaitFor([&] { return StoredPrefs(game.data() / "prefs.sqlite3").contains("day"); }, 120s))
        << game.err();
    game.Signal(c.signal);

    // The result is empty if the program is still running after 60 s, and the assertion then stops
    // the test before the value is read.
    std::optional<int> code = game.Wait(60s);
    ASSERT_TRUE(code.has_value()) << "the program did not stop";
    EXPECT_EQ(*code, 0) << game.err();
    // With exceptions turned off, malformed output gives a discarded value, which is no object, so
    // the next check fails and shows the text.
    nlohmann::json shown = nlohmann::json::parse(game.out(), nullptr, false);
    ASSERT_TRUE(shown.is_object()) << game.out();
    EXPECT_GE(shown.value("day", 0), 1);
    EXPECT_EQ(StoredPrefs(game.data() / "prefs.sqlite3"), shown)
        << "a value in memory never reached the file";
    const std::string log = game.log();
    const std::string last =
        "stopped by " + std::string(StopSignals::Name(c.signal)) + "; saving and closing";
    // A failure prints at most the last 2000 characters: a log of 5000 is shown from position
    // 3000, a shorter one from 0.
    EXPECT_NE(log.find(last), std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, StopSignal,
                         testing::Values(StopCase{"TermHeadless", SIGTERM, true},
                                         StopCase{"InterruptHeadless", SIGINT, true},
                                         StopCase{"TermWindowed", SIGTERM, false}),
                         [](const testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

TEST(StopSignals, ASignalIsHeldUntilReadAndUninstallGivesTheHandlersBack) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    StopSignals::Install();
    // The second call must not take the handler set by the first for the one to restore, or the
    // comparison at the end would fail.
    StopSignals::Install();
    EXPECT_EQ(StopSignals::received(), 0);
    // raise returns only after the handler has run, so the signal can be read at once. Without a
    // handler, SIGTERM's default action would end the test process.
    std::raise(SIGTERM);
    EXPECT_EQ(StopSignals::received(), SIGTERM);
    StopSignals::Uninstall();
    EXPECT_EQ(StopSignals::received(), 0);
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
