#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Button.h"

// Buttons that pay coins for a rewarded video: labelled with the reward, shown once a video is
// ready, paying into "coin" when it closes. While none is ready it asks for adverts every 3 s.
class RewardedVideoUI : public Behaviour {
public:
    std::vector<Ref<Button>> BtnRewardAds;
    // The child of each button whose label shows the reward; empty leaves the labels alone.
    std::string ChangeCoinText;
    int AddCoin = 200;

    void Start() override;

    void UpdateText();
    void UpdateButton();
    Routine CheckAds();
    void OnClick();

    static void Reflect(Fields<RewardedVideoUI>& f) {
        f("BtnRewardAds", &RewardedVideoUI::BtnRewardAds)("ChangeCoinText", &RewardedVideoUI::ChangeCoinText);
        f("AddCoin", &RewardedVideoUI::AddCoin);
        f.Method("OnClick", &RewardedVideoUI::OnClick);
    }

private:
    std::string line_;  // the advert check's log line, its buffer kept between checks
};
