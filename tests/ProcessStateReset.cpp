// Every test starts from the state the process had before the first one ran: the services that
// outlive a world (adverts, input, settings, screen, random, paths, log capture, pools, the game's
// statics) are put back around each test by one listener, so tests hold in any order and in one process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "Ads/Ad.h"
#include "Ads/AdsForVideoSdk.h"
#include "Ads/FakeAds.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/SdkSettings.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Screen.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/InputScript.h"
#include "Platform/Physics/PhysicsDebug.h"
#include "Platform/Render/Light.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Timers.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/PatternUI.h"
#include "UmengGameAnalytics/UMeng.h"

namespace {

struct ProcessState {
    int language = 0;
    std::filesystem::path dataPath, assetsPath, generatedAssetsPath;
    bool headless = false, dev = false;
    int width = 0, height = 0;
    float dpi = 1;
    bool fullScreen = false;
    uint64_t seed = 0;
    SdkSettings settings;
    bool analyticsLogging = false;

    static ProcessState Take() {
        ProcessState s;
        s.language = Application::systemLanguage();
        s.dataPath = Application::dataPath();
        s.assetsPath = Application::assetsPath();
        s.generatedAssetsPath = Application::generatedAssetsPath();
        s.headless = Application::isHeadless();
        s.dev = Application::devMode();
        s.width = Screen::width();
        s.height = Screen::height();
        s.dpi = Screen::dpiScale();
        s.fullScreen = Screen::fullScreen();
        s.seed = Random::seed();
        s.settings = SdkSettings::Current();
        s.analyticsLogging = Analytics::logging();
        return s;
    }

    void Restore() const {
        Application::SetSystemLanguage(language);
        Application::SetDataPath(dataPath);
        Application::SetAssetsPath(assetsPath);
        Application::SetGeneratedAssetsPath(generatedAssetsPath);
        Application::SetHeadless(headless);
        Application::SetDevMode(dev);
        Application::ClearQuit();
        Screen::SetSize(width, height);
        Screen::SetDpiScale(dpi);
        Screen::SetFullScreen(fullScreen);
        Random::InitState(seed);
        SdkSettings::SetCurrent(settings);
        Analytics::SetLogging(analyticsLogging);

        // An advert left open would swallow the next test's input.
        AdNetwork::Get().Reset();
        Input::Reset();
        InputScript::SetProgramScript(std::nullopt);
        PhysicsDebug::SetEnabled(false);
        RenderSettings::Reset();
        PlayerPrefs::UseMemory();
        Data::ForgetTemplatePlans();
        Log::ClearCapture();

        BattlePool::Clear();
        GameUI::KillCoin = 0;
        GameUI::RescuePeople = 0;
        GameUI::Win = false;
        PatternUI::Index = 0;
        Timers::Repeat = 0;
        Timers::Time = 0;
        UMeng::IsInit = false;
        AdsForVideoSdk::VideoSdkGameId.clear();
        Ad::Now = [] { return Ad::WallClock::now(); };
        FakeProvidersAd::providers = 2;
        FakeProvidersAd::inits = 0;
    }
};

class ProcessStateReset : public testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const testing::UnitTest&) override { first_ = ProcessState::Take(); }
    void OnTestStart(const testing::TestInfo&) override { first_->Restore(); }
    void OnTestEnd(const testing::TestInfo&) override { first_->Restore(); }

private:
    std::optional<ProcessState> first_;
};

// Joins before main runs, so every test, shuffled or sharded, is framed by it.
const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    // Pictures are compared pixel for pixel across runs; the automatic render scale follows the
    // machine's load, so every run of the game a test starts draws at full scale unless it says otherwise.
    ::setenv("OUTBREAK_RENDER_SCALE", "1", /*overwrite=*/0);
    return true;
}();

}  // namespace
