#pragma once
#include <string>
#include <vector>

#include "Ads/RewardButtonUi.h"
#include "Platform/Core/Behaviour.h"

// Buttons that pay coins for a rewarded video: labelled with the reward, shown once a video is
// ready, paying into "coin" when it closes. While none is ready it asks for adverts every 3 s.
class RewardedVideoUI : public Behaviour {
public:
    std::vector<Ref<RewardButton>> BtnRewardAds;
    // The child of each button whose label shows the reward; empty leaves the labels alone.
    std::string ChangeCoinText;
    int AddCoin = 200;

    void Start() override;

    void UpdateText();
    void UpdateButton();
    Routine CheckAds();
    void OnClick();
};
