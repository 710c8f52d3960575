#pragma once
// Facts about the running program that behaviours and engine modules read.
#include <filesystem>

class Application {
public:
    // Device language in the platform's numbering (6 Chinese, 10 English, 40/41 Chinese variants).
    static int systemLanguage();
    static void SetSystemLanguage(int code);

    static const std::filesystem::path& dataPath();
    static void SetDataPath(std::filesystem::path p);
    // The folder holding Scenes/, Resources/ and Prefabs/.
    static const std::filesystem::path& assetsPath();
    static void SetAssetsPath(std::filesystem::path p);
    // A second assets folder for what the build generates (the sounds): Resources::Load looks
    // there when the assets folder has no such file. Defaults to <build tree>/assets.
    static const std::filesystem::path& generatedAssetsPath();
    static void SetGeneratedAssetsPath(std::filesystem::path p);

    static bool isHeadless();
    static void SetHeadless(bool headless);
    // Developer aids (objects marked devOnly) are only built with --dev.
    static bool devMode();
    static void SetDevMode(bool on);

    // Asks the main loop to stop after this frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuit();
};
