#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ads/IAd.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

// The game's one entry to advertising: the first provider with an advert ready serves, and
// interstitials asked for through ShowAd are throttled.
class Ad : public Behaviour, public IAd {
public:
    static inline Ref<Ad> Inst;

    using WallClock = std::chrono::system_clock;
    // The local wall clock the time throttle reads; tests replace it.
    static inline std::function<WallClock::time_point()> Now = [] { return WallClock::now(); };

    // Count throttle: when not -1, only every (PauseCount + 1)-th ShowAd may show.
    int PauseCount = -1;
    // Time throttle: seconds an attempt blocks the next ones; -1 switches it off.
    int AdsTime = 30;

    void Awake() override;

    bool Init() override;
    void Request() override;
    bool IsInterstitial() override;
    bool ShowInterstitial(std::function<void()> close) override;
    bool IsReward() override;
    bool ShowReward(std::function<void(bool)> close) override;

    // A throttled interstitial; skip bypasses both throttles and touches neither.
    bool ShowAd(bool skip, std::function<void()> close);

    // The platform's date-and-time text, YYYY-MM-DD HH:MM:SS in local time.
    static std::string FormatTime(WallClock::time_point t);

    static void Reflect(Fields<Ad>& f) { f("PauseCount", &Ad::PauseCount)("AdsTime", &Ad::AdsTime); }

protected:
    std::vector<std::unique_ptr<IAd>> _adList;
    int _pauseCount = 0;
    WallClock::time_point _adsTime{};
};
