#pragma once
// Stand-ins for the game's ad tests: providers whose readiness a test sets, a facade built on
// them, a wall clock the test moves, and reward buttons with their labels.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ads/Ad.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

struct FakeProvider : IAd {
    bool interstitialReady = false;
    bool rewardReady = false;
    int requests = 0;
    int interstitialsShown = 0;
    int rewardsShown = 0;
    std::function<void()> closeInterstitial;
    std::function<void(bool)> closeReward;

    bool Init() override { return true; }
    void Request() override { ++requests; }
    bool IsInterstitial() override { return interstitialReady; }
    bool ShowInterstitial(std::function<void()> close) override {
        if (!interstitialReady) return false;
        ++interstitialsShown;
        closeInterstitial = std::move(close);
        return true;
    }
    bool IsReward() override { return rewardReady; }
    bool ShowReward(std::function<void(bool)> close) override {
        if (!rewardReady) return false;
        ++rewardsShown;
        closeReward = std::move(close);
        return true;
    }
};

// The facade with its provider list open to the test.
class ListedAd : public Ad {
public:
    size_t providerCount() const { return _adList.size(); }
    IAd& provider(size_t i) { return *_adList.at(i); }
};

// The facade over fake providers.
class FakeProvidersAd : public ListedAd {
public:
    static inline int providers = 2;
    static inline int inits = 0;
    bool Init() override {
        ++inits;
        for (int i = 0; i < providers; ++i) _adList.push_back(std::make_unique<FakeProvider>());
        return true;
    }
    FakeProvider& fake(size_t i) { return static_cast<FakeProvider&>(provider(i)); }
};

// Creates the facade on an inactive object so its fields are set before it wakes, as scene data does.
template <class T = FakeProvidersAd>
T& MakeAd(const char* name = "Ads", int pauseCount = -1, int adsTime = 30) {
    GameObject& obj = GameObject::Create(name);
    obj.SetActive(false);
    T& ad = obj.AddComponent<T>();
    ad.PauseCount = pauseCount;
    ad.AdsTime = adsTime;
    obj.SetActive(true);
    return ad;
}

// A wall clock that stands until the test moves it; it starts at 2024-05-01 12:00:00 local time.
struct FakeWallClock {
    static inline Ad::WallClock::time_point now;
    Ad::WallClock::time_point start;
    FakeWallClock() {
        std::tm t{};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 4;
        t.tm_mday = 1;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        start = now = Ad::WallClock::from_time_t(std::mktime(&t));
        Ad::Now = [] { return now; };
    }
    ~FakeWallClock() {
        Ad::Now = [] { return Ad::WallClock::now(); };
    }
    FakeWallClock(const FakeWallClock&) = delete;
    FakeWallClock& operator=(const FakeWallClock&) = delete;
    void At(int secondsAfterStart) { now = start + std::chrono::seconds(secondsAfterStart); }
};

// A reward button "btn" + optional child label, as the main menu has them.
inline Button& MakeRewardButton(const std::string& name, const char* labelChild = "txtCoin",
                                bool withText = true) {
    GameObject& obj = GameObject::Create(name);
    Button& button = obj.AddComponent<Button>();
    if (labelChild) {
        GameObject& child = GameObject::Create(labelChild, &obj.transform());
        if (withText) child.AddComponent<Text>().text = "label";
    }
    return button;
}

// What a click delivers to the button's listeners.
inline void Click(Button& button) { button.onClick.Invoke(); }
