/*
 * Puts several ad providers behind one component and asks them in list order, so the first with an
 * ad ready shows it. Awake fills the list, and ShowAd sets a count throttle and a time throttle in
 * front of ShowInterstitial.
 */
#include "Ads/Ad.h"

#include <fmt/format.h>

#include <ctime>

#include "Ads/AdsForAdmob.h"
#include "Ads/AdsForVideoSdk.h"
#include "Platform/Core/Log.h"

REGISTER_COMPONENT(Ad);

void Ad::Awake() {
    if (Inst) return;  // a later Ad stays inert; the first keeps serving
    Inst = this;
    DontDestroyOnLoad(gameObject());
    Init();
    _adsTime = Now();
    _pauseCount = PauseCount + 1;  // so the first ShowAd passes the count throttle
}

// List order is priority: AdMob is asked first, and the video SDK joins only if its Init succeeds.
bool Ad::Init() {
    auto admob = std::make_unique<AdsForAdmob>();
    admob->Init();
    _adList.push_back(std::move(admob));
    auto video = std::make_unique<AdsForVideoSdk>();
    if (video->Init()) _adList.push_back(std::move(video));
    return true;
}

void Ad::Request() {
    for (auto& ad : _adList) ad->Request();
}

bool Ad::IsInterstitial() {
    for (auto& ad : _adList)
        if (ad->IsInterstitial()) return true;
    return false;
}

// On false, close is dropped without being called, so the caller has to carry on by itself.
bool Ad::ShowInterstitial(std::function<void()> close) {
    for (auto& ad : _adList) {
        if (!ad->IsInterstitial()) continue;
        ad->ShowInterstitial(std::move(close));
        return true;
    }
    return false;
}

bool Ad::IsReward() {
    for (auto& ad : _adList)
        if (ad->IsReward()) return true;
    return false;
}

bool Ad::ShowReward(std::function<void(bool)> close) {
    for (auto& ad : _adList) {
        if (!ad->IsReward()) continue;
        ad->ShowReward(std::move(close));
        return true;
    }
    return false;
}

// A limit of -1 turns its throttle off, and skip passes both without touching their state. With
// PauseCount 2, the two calls after a reset count 1 and 2 and are refused; the third reaches 3 and
// goes on to the time check.
bool Ad::ShowAd(bool skip, std::function<void()> close) {
    if (PauseCount != -1 && !skip) {
        _pauseCount += 1;
        if (_pauseCount <= PauseCount) {
            Log::Info(fmt::format("Skip Count {} {}", _pauseCount, PauseCount));
            return false;
        }
        _pauseCount = 0;
    }
    if (AdsTime != -1 && !skip) {
        WallClock::time_point now = Now();
        if (_adsTime >= now) {
            Log::Info(fmt::format("Skip Time {} {}", FormatTime(_adsTime), FormatTime(now)));
            return false;
        }
        _adsTime = now + std::chrono::seconds(AdsTime);
    }
    return ShowInterstitial(std::move(close));
}

std::string Ad::FormatTime(WallClock::time_point t) {
    std::time_t seconds = WallClock::to_time_t(t);
    std::tm local{};
    // localtime_r fills the caller's own struct, not a shared static one.
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
