/*
 * Start labels the buttons, ShowRewardAD passes the advert a callback, and that callback runs
 * Success, which credits the saved coins and refreshes the labels and buttons.
 */
#include "Infection/freeCoin.h"

#include "Ads/Ad.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"

REGISTER_COMPONENT(freeCoin);

namespace {

// With no advert service the answer is false, so the buttons hide.
bool RewardReady() { return Ad::Inst && Ad::Inst->IsReward(); }

}  // namespace

void freeCoin::Start() {
    for (size_t k = 0; k < freeCoinBtn.size(); ++k) {
        if (k < freeCoinText.size() && freeCoinText[k])
            freeCoinText[k]->text = "+" + std::to_string(freeCoinCount);
        if (freeCoinBtn[k]) freeCoinBtn[k]->SetActive(RewardReady());
    }
}

void freeCoin::freeCoinCheck() {
    for (const Ref<GameObject>& btn : freeCoinBtn)
        if (btn) btn->SetActive(RewardReady());
}

void freeCoin::ShowRewardAD() {
    if (!Ad::Inst) return;
    // The callback may come after this component is gone; the Ref then tests false and nothing is
    // credited.
    Ref<freeCoin> self = this;
    Ad::Inst->ShowReward([self](bool reward) {
        if (self) self->Success(reward);
    });
}

void freeCoin::Success(bool) {
    PlayerPrefs::SetInt(coinName, Saturating::Add(PlayerPrefs::GetInt(coinName), freeCoinCount));
    for (const Ref<Text>& label : coinText)
        if (label) label->text = std::to_string(PlayerPrefs::GetInt(coinName));
    // The advert just used may have been the only one ready, so the buttons are checked again.
    freeCoinCheck();
}

void freeCoin::Fail() {}
