#include "Scripts/MenuCoins.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Core/Time.h"
#include "Platform/UI/Text.h"
#include "Scripts/Game/UI/GameUI.h"

REGISTER_COMPONENT(MenuCoins);

void MenuCoins::LateUpdate() {
    Text* label = Label ? Label.get() : gameObject().GetComponent<Text>();
    if (!label) return;
    const int coins = GameUI::GetCoin();
    if (!started_) {
        // The balance the menu opens with is shown as it is, not counted.
        started_ = true;
        shown_ = from_ = target_ = coins;
    }
    if (coins != target_) {
        if (coins > target_ && Popup) {
            Popup->text = fmt::format("+{}", coins - target_);
            Popup->gameObject().SetActive(false);
            Popup->gameObject().SetActive(true);
        }
        // Winnings are counted up; a spent balance shows at once, so a price never seems unpaid.
        from_ = coins > target_ ? shown_ : coins;
        shown_ = from_;
        target_ = coins;
        elapsed_ = 0;
    }
    if (CountUp <= 0) {
        shown_ = target_;
    } else if (shown_ != target_) {
        elapsed_ += Time::unscaledDeltaTime();
        const float t = std::min(1.0f, elapsed_ / CountUp);
        shown_ = from_ + int(std::lround(float(target_ - from_) * t));
    }
    label->text = std::to_string(shown_);
}
