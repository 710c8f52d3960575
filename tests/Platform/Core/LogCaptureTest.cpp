/*
 * Checks the log's bounded capture in memory: which lines survive once it is full, and that lines
 * written after a clear read back exactly. The capture and the console switch are shared by the
 * whole process, so the fixture silences and empties the log before each test and empties it and
 * turns the console on again afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Core/Log.h"

namespace {

// The capture keeps the newest lines once full, oldest dropped first.
constexpr size_t kLimit = 20000;

std::string LongLine(size_t i) {
    return "a line long enough to live on the heap, number " + std::to_string(i);
}

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Log::ClearCapture();
    }
    void TearDown() override {
        Log::ClearCapture();
        Log::SetConsole(true);
    }
};

TEST_F(LogCapture, WhenFullItKeepsTheNewestLinesInOrder) {
    for (size_t i = 0; i < kLimit; ++i) Log::Info(LongLine(i));
    // One line past the limit: number 0 drops out, leaving 1 to 19999 and this warning, again
    // 20000 in all.
    Log::Warning("x");
    const auto& lines = Log::Captured();
    ASSERT_EQ(lines.size(), kLimit);
    EXPECT_EQ(lines.front().text, LongLine(1)) << "the oldest line goes first";
    EXPECT_EQ(lines[lines.size() - 2].text, LongLine(kLimit - 1));
    EXPECT_EQ(lines.back(), (Log::Line{Log::Level::Warning, "x"}));
}

TEST_F(LogCapture, LinesAfterAClearReadExactlyWhatWasWritten) {
    Log::Info(LongLine(1));
    Log::Info(LongLine(22222));
    Log::ClearCapture();
    EXPECT_TRUE(Log::Captured().empty());
    EXPECT_FALSE(Log::Contains(Log::Level::Info, LongLine(1)));
    // Empty, short and longer texts follow the long ones from before the clear, so any remnant of
    // an old text would show.
    Log::Error("");
    Log::Info("UpdateButton btnAds");
    Log::Info(LongLine(333333333));
    EXPECT_EQ(Log::Captured(), (std::vector<Log::Line>{{Log::Level::Error, ""},
                                                       {Log::Level::Info, "UpdateButton btnAds"},
                                                       {Log::Level::Info, LongLine(333333333)}}));
}

}  // namespace
