/*
 * Changes process-wide settings on construction, so one object has to span all the frames a
 * benchmark plays.
 */
#include "HeadlessRun.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Storage/PlayerPrefs.h"

// The old path is saved in the initializer, before the body replaces it.
HeadlessRun::HeadlessRun(const std::filesystem::path& assets) : previous_(Application::assetsPath()) {
    Log::SetConsole(false);
    Application::SetAssetsPath(assets);
    Application::SetHeadless(true);
    PlayerPrefs::UseMemory();
}

HeadlessRun::~HeadlessRun() {
    PlayerPrefs::DeleteAll();
    Application::SetAssetsPath(previous_);
    Data::ForgetTemplatePlans();
    Log::SetConsole(true);
}
