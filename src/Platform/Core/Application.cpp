/*
 * Keeps the process-wide settings in one State object behind static getters and setters. The
 * setters store what they are given without checking it, and path getters return references into
 * that object, so a later set changes what a held reference shows.
 */
#include "Platform/Core/Application.h"

namespace {
struct State {
    int language = 10;
    std::filesystem::path dataPath;
    std::filesystem::path assetsPath;
#ifdef OUTBREAK_GENERATED_ASSETS
    std::filesystem::path generatedAssetsPath = OUTBREAK_GENERATED_ASSETS;
#else
    std::filesystem::path generatedAssetsPath;
#endif
    // Headless holds until SetHeadless(false) is called.
    bool headless = true;
    bool dev = false;
    bool quit = false;
};
// Built on the first call, so static initialisers in other files can use it whatever order they
// run in.
State& state() {
    static State s;
    return s;
}
}  // namespace

int Application::systemLanguage() { return state().language; }
void Application::SetSystemLanguage(int code) { state().language = code; }
const std::filesystem::path& Application::dataPath() { return state().dataPath; }
void Application::SetDataPath(std::filesystem::path p) { state().dataPath = std::move(p); }
const std::filesystem::path& Application::assetsPath() { return state().assetsPath; }
void Application::SetAssetsPath(std::filesystem::path p) { state().assetsPath = std::move(p); }
const std::filesystem::path& Application::generatedAssetsPath() { return state().generatedAssetsPath; }
void Application::SetGeneratedAssetsPath(std::filesystem::path p) {
    state().generatedAssetsPath = std::move(p);
}
bool Application::isHeadless() { return state().headless; }
void Application::SetHeadless(bool headless) { state().headless = headless; }
bool Application::devMode() { return state().dev; }
void Application::SetDevMode(bool on) { state().dev = on; }
// Only raises a flag, which stays up until ClearQuit lowers it.
void Application::Quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit; }
void Application::ClearQuit() { state().quit = false; }
