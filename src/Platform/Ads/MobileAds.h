#pragma once
// The mobile-ads layer, shaped after the AdMob SDK's calls: initialise, and interstitial and
// rewarded adverts per ad unit id that load, show and report through events. Events run on the
// main thread between frames. A destroyed advert reports nothing more and drops its handlers.
#include <functional>
#include <string>

#include "Platform/Ads/AdEvent.h"
#include "Platform/Ads/AdNetwork.h"

namespace MobileAds {

struct InitializationStatus {
    bool ready = true;
};
// The completion runs between frames.
void Initialize(std::function<void(const InitializationStatus&)> onComplete);
bool initialized();

// Adverts created and not yet destroyed, of both kinds.
size_t LiveAdObjects();

// An empty request: no keywords, no extras.
struct AdRequest {
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
};

class ResponseInfo {
public:
    ResponseInfo() = default;
    explicit ResponseInfo(std::string responseId) : responseId_(std::move(responseId)) {}
    const std::string& GetResponseId() const { return responseId_; }
    std::string ToString() const;

private:
    std::string responseId_;
};

class AdError {
public:
    enum Code { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
    AdError(int code, std::string message, ResponseInfo info)
        : code_(code), message_(std::move(message)), responseInfo_(std::move(info)) {}
    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    static constexpr const char* Domain = "outbreak.simulated-ads";
    const ResponseInfo& GetResponseInfo() const { return responseInfo_; }
    std::string ToString() const;

private:
    int code_;
    std::string message_;
    ResponseInfo responseInfo_;
};

struct Reward {
    double Amount = 0;
    std::string Type;
};

// What both kinds of advert share: the ad unit, the load and its state.
class AdObject {
public:
    explicit AdObject(std::string adUnitId);
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool destroyed() const { return state_ == State::Destroyed; }
    // Stops every report of this advert and drops its handlers; it can do nothing afterwards.
    void Destroy();

protected:
    enum class State { Idle, Loading, Loaded, Spent, Destroyed };
    void StartLoading();
    virtual void Loaded() = 0;
    virtual void FailedToLoad(const AdError& error) = 0;
    virtual void DropHandlers() = 0;
    // Why a show could not open the advert, for the rewarded advert's report.
    AdError ShowError() const;
    bool testUnit() const;

    std::string adUnitId_;
    AdNetwork::OwnerId owner_;
    State state_ = State::Idle;
    unsigned loads_ = 0;
};

class InterstitialAd : public AdObject {
public:
    explicit InterstitialAd(std::string adUnitId) : AdObject(std::move(adUnitId)) {}
    void LoadAd(const AdRequest& request);
    // Opens the advert when loaded. A show that fails (forced, or another advert is open) spends the
    // advert and reports nothing: the interstitial has no event for it.
    void Show();

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

private:
    void Loaded() override { OnAdLoaded.Raise(); }
    void FailedToLoad(const AdError& error) override { OnAdFailedToLoad.Raise(error); }
    void DropHandlers() override;
};

class RewardedAd : public AdObject {
public:
    explicit RewardedAd(std::string adUnitId) : AdObject(std::move(adUnitId)) {}
    void LoadAd(const AdRequest& request);
    // Opens the advert when loaded; otherwise, or when the show fails, OnAdFailedToShow.
    void Show();

    static constexpr double kRewardAmount = 10;
    static constexpr const char* kRewardType = "coins";

    AdEvent<> OnAdLoaded;
    AdEvent<const AdError&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const AdError&> OnAdFailedToShow;
    AdEvent<const Reward&> OnUserEarnedReward;
    AdEvent<> OnAdClosed;

private:
    void Loaded() override { OnAdLoaded.Raise(); }
    void FailedToLoad(const AdError& error) override { OnAdFailedToLoad.Raise(error); }
    void DropHandlers() override;
};

}  // namespace MobileAds
