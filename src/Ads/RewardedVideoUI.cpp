/*
 * Offers coins for a rewarded video through a set of buttons. Start() wires and labels them, sets
 * their first state and starts the routine that keeps asking Ad for a video; a click shows it, and
 * its end pays into PlayerPrefs. Ad::Inst is used without a test, so it must be set before Start()
 * runs.
 */
#include "Ads/RewardedVideoUI.h"

#include <fmt/format.h>

#include "Ads/Ad.h"
#include "Platform/Core/Log.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"

REGISTER_COMPONENT(RewardedVideoUI);

void RewardedVideoUI::Start() {
    for (const Ref<Button>& button : BtnRewardAds)
        if (button)
            button->onClick.AddListener([self = Ref<RewardedVideoUI>(this)] {
                // Tested at each click, since the button may outlive this component.
                if (self) self->OnClick();
            });
    UpdateText();
    UpdateButton();
    StartRoutine(CheckAds());
}

void RewardedVideoUI::UpdateText() {
    if (ChangeCoinText.empty()) return;
    for (const Ref<Button>& button : BtnRewardAds) {
        if (!button) continue;
        Transform* child = button->transform().Find(ChangeCoinText);
        if (!child) {
            Log::Warning("激励按钮没有txtCoin");
            continue;
        }
        // An AddCoin of 200 gives "+200"; a child without a Text is passed over silently.
        if (Text* label = child->gameObject().GetComponent<Text>()) label->text = fmt::format("+{}", AddCoin);
    }
}

void RewardedVideoUI::UpdateButton() {
    // Asked once, so that all buttons get the same state.
    bool ready = Ad::Inst->IsReward();
    for (const Ref<Button>& button : BtnRewardAds) {
        if (!button) continue;
        line_.assign("UpdateButton ").append(button->gameObject().name);
        Log::Info(line_);
        button->gameObject().SetActive(ready);
        button->interactable = ready;
    }
}

Routine RewardedVideoUI::CheckAds() {
    // One routine for good rather than a new one every three seconds: a menu frame allocates nothing.
    for (;;) {
        // Waits first, because Start() has just updated the buttons.
        co_await WaitForSeconds(3);
        // A video requested in one pass is noticed in a later one, 3 s on at the earliest.
        if (Ad::Inst->IsReward())
            UpdateButton();
        else
            Ad::Inst->Request();
    }
}

void RewardedVideoUI::OnClick() {
    // Pays whatever the video's end says: watched, skipped or failed.
    Ad::Inst->ShowReward([addCoin = AddCoin](bool) {
        // A missing "coin" counts as 0, and 150 with a reward of 200 becomes 350; the saturating
        // sum stops at the limit instead of wrapping. The amount was copied at the click, so the
        // component is not needed here.
        PlayerPrefs::SetInt("coin", Saturating::Add(PlayerPrefs::GetInt("coin", 0), addCoin));
    });
}
