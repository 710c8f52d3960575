/*
 * Checks that Analytics::Start appends one JSON line per call to analytics/events.jsonl under the
 * data path, keeps the key out of both file and log, and answers failure with a single warning.
 * The data path, the log capture and the logging switch are shared by the whole process, so the
 * fixture moves the path to a scratch folder and puts things back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "Platform/Analytics/Analytics.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() : previous(Application::dataPath()) {
        root = NewScratchDir("analytics");
        Application::SetDataPath(root);
        Log::ClearCapture();
    }
    // The path is restored before the folder goes, so it never points at a deleted one. The error
    // code form of remove_all reports failure without throwing, which matters in a destructor.
    ~AnalyticsTest() override {
        Analytics::SetLogging(false);
        Application::SetDataPath(previous);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Parses each line as a document of its own. A malformed line throws and fails the test, while
    // a missing file gives an empty list.
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> out;
        std::ifstream in(root / "analytics" / "events.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    fs::path previous, root;
};

constexpr const char* kKey = "00112233445566778899aabb";

TEST_F(AnalyticsTest, EachStartAppendsOneSessionEventWithoutTheKey) {
    Analytics::Start(kKey, "Google");
    Analytics::Start(kKey, "Google");
    std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), 2u);
    for (const nlohmann::json& e : events) {
        EXPECT_EQ(e.at("event"), "session_start");
        EXPECT_EQ(e.at("channel"), "Google");
        EXPECT_EQ(e.at("version"), Analytics::GameVersion());
        EXPECT_TRUE(std::regex_match(e.at("time").get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    }
    // Reads the raw text, so the key would be found in any field and not just in those checked
    // above.
    std::ifstream in(root / "analytics" / "events.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find(kKey), std::string::npos);
}

TEST_F(AnalyticsTest, TheLoggingSwitchNeverRevealsTheKey) {
    for (bool on : {false, true}) {
        Log::ClearCapture();
        Analytics::SetLogging(on);
        Analytics::Start(kKey, "Google");
        EXPECT_EQ(Log::Captured().size(), on ? 1u : 0u);
        for (const Log::Line& l : Log::Captured()) EXPECT_EQ(l.text.find(kKey), std::string::npos);
    }
}

TEST_F(AnalyticsTest, WhatCannotBeRecordedIsAWarningNotACrash) {
    struct Case {
        const char* name;
        std::string key;
        std::function<void()> prepare;
    };
    // In the last case a plain file takes the name of the folder that the events belong in.
    const Case cases[] = {
        {"no key", "", [] {}},
        {"no data folder", kKey, [] { Application::SetDataPath({}); }},
        {"folder in the way", kKey, [this] { std::ofstream(root / "analytics") << "a file"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the empty path that the second case sets; the third needs the real folder again.
        Application::SetDataPath(root);
        c.prepare();
        Log::ClearCapture();
        Analytics::Start(c.key, "Google");
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_EQ(Log::Captured()[0].level, Log::Level::Warning);
    }
}

}  // namespace
