#pragma once
#include <optional>
#include <string>
#include <vector>

// The program's options. Parsing never exits; the caller prints the message and picks the code.
struct Options {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<unsigned long long> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> script;
    std::optional<std::string> record;
    std::optional<std::string> logFile;
    std::optional<std::string> screenshot;
    std::optional<double> screenshotAt;
    std::optional<int> deviceLanguage;
    std::optional<std::string> assets;
    // The window's size in pixels (screenshots of phone and tablet shapes).
    std::optional<int> windowWidth, windowHeight;
    std::optional<std::string> renderScale;  // "auto" or 0.5 to 1; over the settings file's
    bool dumpPrefs = false;
    bool dumpScene = false;
    bool checkAssets = false;
    bool debugDraw = false;
    bool dev = false;
    bool inspector = false;
    bool autoplay = false;
    std::optional<int> autoplayDays;
    bool autoplayRescue = false;  // --autoplay-mode rescue: the bot takes the Rescue campaign
    bool version = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
