/*
 * Checks that loading a scene with a UMeng component twice starts analytics only once. The test
 * clears the static UMeng::IsInit, points the data path at a fresh folder and loads the scene
 * twice, then counts the start in the log and in the event file written there. At the end it
 * restores the path and deletes the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "Platform/Ads/AdTestWorld.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/SceneManager.h"
#include "UmengGameAnalytics/UMeng.h"

namespace fs = std::filesystem;

TEST(UMeng, StartsTheAnalyticsOnceAcrossTwoLoadsOfMain) {
    std::random_device random;
    fs::path root = fs::temp_directory_path() /
                    ("outbreak-umeng-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(root);
    const fs::path previous = Application::dataPath();
    Application::SetDataPath(root);
    // Static, so a value left by an earlier start in this process would skew the counts below.
    UMeng::IsInit = false;
    {
        AdTestWorld world;
        SceneManager::Register("main", [] { GameObject::Create("Ads").AddComponent<UMeng>(); });
        for (int load = 0; load < 2; ++load) {
            ASSERT_TRUE(SceneManager::LoadNow(world, "main"));
            world.Step(2);
        }
        SceneManager::Unregister("main");
        const auto& lines = Log::Captured();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), Log::Line{Log::Level::Info, "UMeng"}), 1);
        // The app key must not appear in any captured log line.
        for (const Log::Line& l : lines)
            EXPECT_EQ(l.text.find(SdkSettings::Current().analyticsAppKey), std::string::npos);
    }
    std::ifstream in(root / "analytics" / "events.jsonl");
    int events = 0;
    for (std::string line; std::getline(in, line);)
        events += line.find("\"channel\":\"Google\"") != std::string::npos;
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(Analytics::logging()) << "the service's own logging is switched off";
    Application::SetDataPath(previous);
    std::error_code ec;
    fs::remove_all(root, ec);
}
