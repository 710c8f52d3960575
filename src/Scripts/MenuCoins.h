#pragma once
// The coin balance on the menu: the label follows the saved coins every frame, so coins won from a
// rewarded video or spent in a panel show at once. With CountUp the label counts its way up to a
// higher balance over that many seconds instead of jumping (a lower one shows at once); a rise also
// shows Popup reading "+" and the gain.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Text;

class MenuCoins : public Behaviour {
public:
    Ref<Text> Label;    // none: the Text on this object
    float CountUp = 0;  // seconds a change takes to count through; 0 shows it at once
    Ref<Text> Popup;    // shown again at every rise of the balance, none: no popup

    static void Reflect(Fields<MenuCoins>& f) {
        f("Label", &MenuCoins::Label)("CountUp", &MenuCoins::CountUp)("Popup", &MenuCoins::Popup);
    }

    // After every Update, so a panel that writes the exact balance into the same label is counted over.
    void LateUpdate() override;

private:
    bool started_ = false;
    int shown_ = 0;  // the balance the label reads now
    int from_ = 0;   // where the count started
    int target_ = 0;
    float elapsed_ = 0;
};
